#include "reports/export_modul.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "reports/export_fehler.h"
#include "util/modul_lader.h"

namespace orvel {

namespace {

ModulLader& lader() {
  static ModulLader l(ExportModul::kDateiName, ORVEL_EXPORT_MODUL_SYMBOL);
  return l;
}

void weiterwerfen(ExportErgebnis ergebnis, const std::string& fehler) {
  if (ergebnis == ExportErgebnis::exportFehler) throw ExportFehler(fehler);
  if (ergebnis != ExportErgebnis::ok) throw std::runtime_error(fehler);
}

}  // namespace

void ExportModul::setPfad(const std::filesystem::path& pfad) { lader().setPfad(pfad); }

std::filesystem::path ExportModul::pfad() { return lader().pfad(); }

const ExportModulFunktionen& ExportModul::laden() {
  const auto* funktionen = lader().laden<ExportModulFunktionen>();
  if (funktionen == nullptr) {
    throw ExportFehler("Das Exportmodul „" + lader().pfad().string() +
                       "“ fehlt oder ist beschädigt.");
  }
  return *funktionen;
}

void ExportModul::mappeSchreiben(const Arbeitsmappe& mappe, const std::filesystem::path& ziel) {
  std::string fehler;
  weiterwerfen(laden().mappeSchreiben(mappe, ziel, fehler), fehler);
}

void ExportModul::mappeStroemen(const std::function<void(MappenStrom&)>& erzeugen,
                                const std::filesystem::path& ziel) {
  std::exception_ptr abbruch;
  std::string fehler;
  const ExportErgebnis ergebnis = laden().mappeStroemen(
      [&](MappenStrom& strom) {
        try {
          erzeugen(strom);
          return true;
        } catch (...) {
          abbruch = std::current_exception();
          return false;
        }
      },
      ziel, fehler);
  if (abbruch) std::rethrow_exception(abbruch);
  weiterwerfen(ergebnis, fehler);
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
