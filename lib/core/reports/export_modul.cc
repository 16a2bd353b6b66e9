#include "reports/export_modul.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "reports/export_fehler.h"

namespace orvel {

namespace {

using Eintritt = const ExportModulFunktionen* (*)();

std::mutex gSperre;
std::filesystem::path gPfad;
const ExportModulFunktionen* gFunktionen = nullptr;
std::filesystem::path gGeladenAus;

std::filesystem::path nebenDiesemCode() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&nebenDiesemCode), &info) != 0 && info.dli_fname &&
      *info.dli_fname) {
    return std::filesystem::path(info.dli_fname).parent_path() / ExportModul::kDateiName;
  }
  return ExportModul::kDateiName;
}

[[noreturn]] void fehlt(const std::filesystem::path& pfad) {
  throw ExportFehler("Das Exportmodul „" + pfad.string() + "“ fehlt oder ist beschädigt.");
}

void weiterwerfen(ExportErgebnis ergebnis, const std::string& fehler) {
  if (ergebnis == ExportErgebnis::exportFehler) throw ExportFehler(fehler);
  if (ergebnis != ExportErgebnis::ok) throw std::runtime_error(fehler);
}

}  // namespace

void ExportModul::setPfad(const std::filesystem::path& pfad) {
  std::lock_guard<std::mutex> sperre(gSperre);
  gPfad = pfad;
}

std::filesystem::path ExportModul::pfad() {
  std::lock_guard<std::mutex> sperre(gSperre);
  return gPfad.empty() ? nebenDiesemCode() : gPfad;
}

const ExportModulFunktionen& ExportModul::laden() {
  const std::filesystem::path datei = pfad();
  std::lock_guard<std::mutex> sperre(gSperre);
  if (gFunktionen && gGeladenAus == datei) return *gFunktionen;
  // The module stays loaded for the rest of the run: its libraries are not made twice.
  void* modul = dlopen(datei.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (modul == nullptr) fehlt(datei);
  const auto eintritt = reinterpret_cast<Eintritt>(dlsym(modul, ORVEL_EXPORT_MODUL_SYMBOL));
  const ExportModulFunktionen* funktionen = eintritt ? eintritt() : nullptr;
  if (funktionen == nullptr || funktionen->version != ExportModulFunktionen::kVersion) {
    dlclose(modul);
    fehlt(datei);
  }
  gFunktionen = funktionen;
  gGeladenAus = datei;
  return *gFunktionen;
}

void ExportModul::mappeSchreiben(const Arbeitsmappe& mappe, const std::filesystem::path& ziel) {
  std::string fehler;
  weiterwerfen(laden().mappeSchreiben(mappe, ziel, fehler), fehler);
}

std::vector<unsigned char> ExportModul::formularBytes(const PdfFormularAuftrag& auftrag) {
  std::vector<unsigned char> bytes;
  std::string fehler;
  weiterwerfen(laden().formularBytes(auftrag, bytes, fehler), fehler);
  return bytes;
}

std::vector<unsigned char> ExportModul::uebersichtBytes(const UebersichtPdfDaten& daten) {
  std::vector<unsigned char> bytes;
  std::string fehler;
  weiterwerfen(laden().uebersichtBytes(daten, bytes, fehler), fehler);
  return bytes;
}

std::vector<unsigned char> ExportModul::erklaerungBytes(const ErklaerungDaten& daten) {
  std::vector<unsigned char> bytes;
  std::string fehler;
  weiterwerfen(laden().erklaerungBytes(daten, bytes, fehler), fehler);
  return bytes;
}

}  // namespace orvel
