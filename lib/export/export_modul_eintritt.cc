// The export module: the writers that need libxlsxwriter and libharu, behind the one table
// of functions the app looks up when the first export runs.

#include <stdexcept>

#include "reports/export_fehler.h"
#include "reports/export_modul_schnittstelle.h"
#include "reports/freibetrag_erklaerung_pdf.h"
#include "reports/jahres_uebersicht_pdf.h"
#include "reports/pdf_formular.h"
#include "reports/xlsx_schreiber.h"
#include "util/modul_grenze.h"

namespace orvel {
namespace {

template <class Arbeit>
ExportErgebnis abfangen(std::string& fehler, Arbeit&& arbeit) {
  return ohneAusnahmen<ExportFehler>(fehler, ExportErgebnis::ok, ExportErgebnis::exportFehler,
                                     ExportErgebnis::andererFehler, arbeit);
}

ExportErgebnis mappeSchreiben(const Arbeitsmappe& mappe, const std::filesystem::path& ziel,
                              std::string& fehler) {
  return abfangen(fehler, [&] { XlsxSchreiber::schreiben(mappe, ziel); });
}

// Stops the writing when the app's side has failed; its failure stays there.
struct AbbruchDerApp : std::runtime_error {
  AbbruchDerApp() : std::runtime_error("abgebrochen") {}
};

ExportErgebnis mappeStroemen(const std::function<bool(MappenStrom&)>& erzeugen,
                             const std::filesystem::path& ziel, std::string& fehler) {
  return abfangen(fehler, [&] {
    XlsxSchreiber::stroemen(
        [&](MappenStrom& strom) {
          if (!erzeugen(strom)) throw AbbruchDerApp();
        },
        ziel);
  });
}

ExportErgebnis formularBytes(const PdfFormularAuftrag& auftrag, std::vector<unsigned char>& bytes,
                             std::string& fehler) {
  return abfangen(fehler, [&] {
    bytes =
        PdfFormular::erstelleBytes(auftrag.datenVerzeichnis, auftrag.benutzer, auftrag.exemplare,
                                   PdfFormular::zeitraumText(auftrag.datumVon),
                                   PdfFormular::zeitraumText(auftrag.datumBis), auftrag.erstellt);
  });
}

ExportErgebnis uebersichtBytes(const UebersichtPdfDaten& daten, std::vector<unsigned char>& bytes,
                               std::string& fehler) {
  return abfangen(fehler, [&] { bytes = JahresUebersichtPdf::erstelleBytes(daten); });
}

ExportErgebnis erklaerungBytes(const ErklaerungDaten& daten, std::vector<unsigned char>& bytes,
                               std::string& fehler) {
  return abfangen(fehler, [&] { bytes = FreibetragErklaerungPdf::erstelleBytes(daten); });
}

constexpr ExportModulFunktionen kFunktionen{ExportModulFunktionen::kVersion,
                                            &mappeSchreiben,
                                            &mappeStroemen,
                                            &formularBytes,
                                            &uebersichtBytes,
                                            &erklaerungBytes};

}  // namespace
}  // namespace orvel

extern "C" __attribute__((visibility("default"))) const orvel::ExportModulFunktionen*
orvel_export_modul() {
  return &orvel::kFunktionen;
}
