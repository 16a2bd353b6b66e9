#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reports/abrechnung.h"
#include "reports/arbeitsmappe.h"
#include "screens/export/abrechnungs_buch.h"
#include "screens/export/export_state_base.h"
#include "util/alive_guard.h"
#include "util/progress.h"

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

  // What the statement is made of, taken from the screen when the export starts: the worker
  // builds the workbook from it and a Database of its own alone.
  struct Auftrag {
    daten::Benutzer benutzer;
    std::vector<daten::ExportGemeinde> gemeinden;
    int aktuellesJahr = 0;
    std::optional<std::int64_t> von, bis;
    // Services the user chose to leave out ("Nur neue Diensteinsätze").
    std::set<std::int64_t> auslassen;
  };
  // The first pass on the worker: reads the rate history and each employer's services once,
  // keeping none, reporting services read of all; stops with Cancelled between two employers.
  // An employer left with no service after `auslassen` gets no statement.
  static AbrechnungsPlan planen(daten::Database& database, const Auftrag& auftrag,
                                Progress& progress);
  // The chosen employers' entries of the period, read row by row, without those left out.
  static AbrechnungsEintraegeLesen eintraegeLesen(const daten::ExportRepository& daten,
                                                  const Auftrag& auftrag);
  // The second pass into `ziel`, reporting rows written of the plan's and stopping with
  // Cancelled between two rows.
  static void schreiben(daten::Database& database, const Auftrag& auftrag,
                        const AbrechnungsPlan& plan, MappenStrom& ziel, Progress& progress);
  // Both passes into a workbook model, as the file gets them.
  static Arbeitsmappe mappeErstellen(daten::Database& database, const Auftrag& auftrag,
                                     Progress& progress);

  // Runs the three queries.
  ExcelExportState(ScreenHost& host, AppZustand& app);

  // "Daten exportieren": when some of the services went out in a statement already, asks
  // first whether to export only the new ones (AbrechnungsBuch).
  void datenExportieren();
  // Plans the workbook on the worker, then asks where to save it, then writes it there on the
  // worker row by row. A workbook that cannot be built (a kilometre text that is no number, a
  // missing value, a database error) is reported at once, and no dialog opens.
  //
  // The steps: before, on the main loop, the checks and questions of datenExportieren and the
  // Auftrag taken from the screen; on the worker, planen and then the file (DateiExport);
  // after, on the main loop once the file is in place and before the message, each employer's
  // statement is recorded under "Abrechnungen".
  void saveToExcel();
  // The texts of this export on its way to the disk; the dialog suggests dateiName.
  static DateiExport::Art art(std::string dateiName = kDateiName);
  // "Abrechnung St. Jakob Süd 2026-12.xlsx": the ticked employers and the period.
  std::string dateiVorschlag() const;

 private:
  Auftrag _auftrag() const;

  // Services the user chose to leave out for the next workbook.
  std::set<std::int64_t> _auslassen;
  AliveGuard _alive;
};

extern template class ExportStateBase<ExcelExportState>;

}  // namespace orvel
