#pragma once

#include <cstdint>
#include <string>

#include "reports/abrechnung.h"
#include "screens/export/export_state_base.h"

namespace orvel {

// The spreadsheet export screen: the chosen employers' entries of the optional period
// become one statement sheet per employer in a workbook that the user saves.
class ExcelExportState : public ExportStateBase<ExcelExportState> {
 public:
  static constexpr const char* kTitelOhneDaten = "Erstellen von Export => Excel";
  static constexpr const char* kTitel = "Erstellen von Export > Excel.xlsx";
  static constexpr const char* kDateiName = "orvel_dienst.xlsx";
  static constexpr const char* kAbbruch = "Abbruch.";

  static std::vector<daten::ExportGemeinde> gemeindenLaden(const daten::ExportRepository& daten,
                                                           std::int64_t benutzerNr) {
    return daten.gemeindenFuerAbrechnung(benutzerNr);
  }
  static std::vector<daten::ExportDienst> diensteLaden(const daten::ExportRepository& daten,
                                                       std::int64_t benutzerNr) {
    return daten.ersterDienstFuerAbrechnung(benutzerNr);
  }

  // Runs the three queries.
  ExcelExportState(ScreenHost& host, AppZustand& app);

  // "Daten exportieren"
  void datenExportieren();
  // Builds the workbook, then asks where to save it. A workbook that cannot be built
  // (a kilometre text that is no number, a missing value, a database error) is reported
  // at once, and no dialog opens.
  void saveToExcel();
  // The texts of this export on its way to the disk; the dialog suggests dateiName.
  static DateiExport::Art art(std::string dateiName = kDateiName);
  // "Abrechnung St. Jakob Süd 2026-12.xlsx": the ticked employers and the period.
  std::string dateiVorschlag() const;

  // The chosen employers' entries of the period, read row by row from the database.
  static AbrechnungsEintraegeLesen eintraegeLesen(const daten::ExportRepository& daten,
                                                  std::int64_t benutzerNr,
                                                  const AbrechnungsRahmen& rahmen);

 private:
  AbrechnungsPlan _abrechnungPlanen() const;
};

extern template class ExportStateBase<ExcelExportState>;

}  // namespace orvel
