// The app's side of the calendar module: the calls that need libical or libsoup are forwarded
// to it, opened with the first of them.

#include "kalender/kalender_modul.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "kalender/kalender_abruf.h"
#include "kalender/kalender_export.h"
#include "kalender/kalender_leser.h"
#include "kalender/kalender_modul_schnittstelle.h"
#include "util/modul_lader.h"

namespace orvel::kalender {

namespace {

ModulLader& lader() {
  static ModulLader l(KalenderModul::kDateiName, ORVEL_KALENDER_MODUL_SYMBOL);
  return l;
}

const KalenderModulFunktionen* funktionen() { return lader().laden<KalenderModulFunktionen>(); }

}  // namespace

void KalenderModul::setPfad(const std::filesystem::path& pfad) { lader().setPfad(pfad); }

std::filesystem::path KalenderModul::pfad() { return lader().pfad(); }

std::string KalenderModul::fehlt() {
  return "Das Kalendermodul „" + pfad().string() + "“ fehlt oder ist beschädigt.";
}

KalenderInhalt KalenderLeser::lesen(std::string_view text, std::int64_t vonMs,
                                    std::int64_t bisMs) {
  const auto* modul = funktionen();
  if (modul == nullptr) throw KalenderFehler(KalenderModul::fehlt());
  KalenderInhalt inhalt;
  std::string fehler;
  switch (modul->lesen(text, vonMs, bisMs, inhalt, fehler)) {
    case KalenderErgebnis::ok:
      return inhalt;
    case KalenderErgebnis::kalenderFehler:
      throw KalenderFehler(fehler);
    case KalenderErgebnis::andererFehler:
      break;
  }
  throw std::runtime_error(fehler);
}

std::string KalenderExport::ics(const std::vector<KalenderEintrag>& eintraege,
                                std::int64_t jetztMs) {
  const auto* modul = funktionen();
  if (modul == nullptr) throw std::runtime_error(KalenderModul::fehlt());
  std::string text;
  std::string fehler;
  if (modul->schreiben(eintraege, jetztMs, text, fehler) != KalenderErgebnis::ok) {
    throw std::runtime_error(fehler);
  }
  return text;
}

void KalenderAbruf::holen(const std::string& adresse, Antwort antwort, int zeitlimitSekunden) {
  const auto* modul = funktionen();
  if (modul == nullptr) {
    antwort(std::nullopt, KalenderModul::fehlt());
    return;
  }
  modul->holen(adresse, std::move(antwort), zeitlimitSekunden);
}

}  // namespace orvel::kalender
