#include "util/deutsch_modul.h"

#include <atomic>
#include <stdexcept>

#include "util/deutsch_modul_schnittstelle.h"
#include "util/modul_lader.h"

namespace orvel {

namespace {

ModulLader& lader() {
  static ModulLader l(DeutschModul::kDateiName, ORVEL_DEUTSCH_MODUL_SYMBOL);
  return l;
}

// Read on every date a card or a form spells out: once opened, without the loader's lock.
std::atomic<const DeutschModulFunktionen*> gGeladen{nullptr};

}  // namespace

void DeutschModul::setPfad(const std::filesystem::path& pfad) { lader().setPfad(pfad); }

std::filesystem::path DeutschModul::pfad() { return lader().pfad(); }

std::string DeutschModul::fehlt() {
  return "Das Sprachmodul „" + pfad().string() + "“ fehlt oder ist beschädigt.";
}

const DeutschModulFunktionen& DeutschModul::funktionen() {
  const DeutschModulFunktionen* tabelle = gGeladen.load(std::memory_order_acquire);
  if (tabelle == nullptr) {
    tabelle = lader().laden<DeutschModulFunktionen>();
    if (tabelle == nullptr) throw std::runtime_error(fehlt());
    gGeladen.store(tabelle, std::memory_order_release);
  }
  return *tabelle;
}

}  // namespace orvel
