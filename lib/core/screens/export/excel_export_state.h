#pragma once

#include <cstdint>
#include <string>

#include "db/row.h"
#include "reports/arbeitsmappe.h"
#include "screens/export/export_state_base.h"

namespace orvel {

// The spreadsheet export screen: the chosen employers' entries of the optional period
// become one statement sheet per employer in a workbook that the user saves.
class ExcelExportState : public ExportStateBase<ExcelExportState> {
 public:
  static constexpr const char* kTitelOhneDaten = "Erstellen von Export => Excel";
  static constexpr const char* kTitel = "Erstellen von Export > Excel.xlsx";
  static constexpr const char* kDialogTitel = "Dateinamen auswählen:";
  static constexpr const char* kDateiName = "orvel_dienst.xlsx";
  static constexpr const char* kAbbruch = "Abbruch.";

  static std::string gemeindeAnweisung(std::int64_t benutzerNr);
  static std::string datenAnweisung(std::int64_t benutzerNr);
  // The entries of one employer for the statement; the bounds are sqlVon() and sqlBis().
  static std::string dienstAnweisung(std::int64_t benutzerNr, std::int64_t gemeindeNr,
                                     const std::string& sqlVon, const std::string& sqlBis);

  // Runs the three queries.
  explicit ExcelExportState(ScreenHost& host);

  // "Daten exportieren"
  void datenExportieren();
  // Builds the workbook, then asks where to save it. A workbook that cannot be built
  // (a kilometre text that is no number, a missing value, a database error) is reported
  // at once, and no dialog opens.
  void saveToExcel();

 private:
  Arbeitsmappe _mappeErstellen();

  // The entries of the employer being written.
  db::Rows _dienstList;
};

extern template class ExportStateBase<ExcelExportState>;

}  // namespace orvel
