#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "reports/abrechnung.h"
#include "screens/export/abrechnungs_buch.h"
#include "screens/export/export_state_base.h"
#include "util/alive_guard.h"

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

  // "Daten exportieren": when some of the services went out in a statement already, asks
  // first whether to export only the new ones (AbrechnungsBuch).
  void datenExportieren();
  // Builds the workbook, then asks where to save it. A workbook that cannot be built
  // (a kilometre text that is no number, a missing value, a database error) is reported
  // at once, and no dialog opens. Once the file is in place, each employer's statement is
  // recorded under "Abrechnungen".
  void saveToExcel();
  // The texts of this export on its way to the disk; the dialog suggests dateiName.
  static DateiExport::Art art(std::string dateiName = kDateiName);
  // "Abrechnung St. Jakob Süd 2026-12.xlsx": the ticked employers and the period.
  std::string dateiVorschlag() const;

  // The chosen employers' entries of the period, read row by row from the database, without
  // the services left out.
  static AbrechnungsEintraegeLesen eintraegeLesen(
      const daten::ExportRepository& daten, std::int64_t benutzerNr,
      const AbrechnungsRahmen& rahmen, std::shared_ptr<const std::set<std::int64_t>> auslassen);

 private:
  AbrechnungsPlan _abrechnungPlanen(const std::set<std::int64_t>& auslassen) const;

  // Services the user chose to leave out ("Nur neue Diensteinsätze") for the next workbook.
  std::set<std::int64_t> _auslassen;
  AliveGuard _alive;
};

extern template class ExportStateBase<ExcelExportState>;

}  // namespace orvel
