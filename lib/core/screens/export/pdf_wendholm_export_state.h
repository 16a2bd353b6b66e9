#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screens/export/export_state_base.h"

namespace orvel {

// The PDF export screen: the chosen employers' services of the optional period are
// counted per pay group into the report form of Wendholm-Kraulitz, one copy per employer.
class PdfWendholmExportState : public ExportStateBase<PdfWendholmExportState> {
 public:
  static constexpr const char* kTitelOhneDaten = "Erstellen von Export => PDF";
  static constexpr const char* kTitel = "Erstellen von PDF";
  static constexpr const char* kHinweis =
      "Hinweis: Vokal- und Instrumentalchorleitung wird für die PDF-Ausgabe (Wendholm-Kraulitz) "
      "noch nicht unterstüzt";
  static constexpr const char* kZeitraumUngueltig = "Zeitraum ist ungültig !!";
  static constexpr const char* kDateiName = "orvel_dienst.pdf";
  static constexpr const char* kDrucken = DateiExport::kDrucken;

  static std::vector<daten::ExportGemeinde> gemeindenLaden(const daten::ExportRepository& daten,
                                                           std::int64_t benutzerNr) {
    return daten.gemeindenFuerFormular(benutzerNr);
  }
  static std::vector<daten::ExportDienst> diensteLaden(const daten::ExportRepository& daten,
                                                       std::int64_t benutzerNr) {
    return daten.ersterDienstFuerFormular(benutzerNr);
  }

  // Runs the three queries.
  PdfWendholmExportState(ScreenHost& host, AppZustand& app);

  // "Mitteilung St. Jakob Süd 2026-12.pdf": the ticked employers and the period.
  std::string dateiVorschlag() const;
  // "Daten exportieren": needs an employer and, when both dates are set, an end that is
  // not before the begin.
  void datenExportieren();

  // The PDF this screen saved last; "Drucken…" prints it.
  const std::optional<std::string>& letztePdf() const { return _datei.letzteDatei(); }
  // "Drucken…": the print dialog, then the saved file goes to the chosen printer.
  void drucken() { _datei.drucken(); }
};

extern template class ExportStateBase<PdfWendholmExportState>;

}  // namespace orvel
