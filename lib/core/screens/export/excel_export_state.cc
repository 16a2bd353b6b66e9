#include "screens/export/excel_export_state.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "reports/abrechnung.h"
#include "reports/export_fehler.h"
#include "reports/xlsx_schreiber.h"
#include "util/zeit.h"

namespace orvel {

std::string ExcelExportState::gemeindeAnweisung(std::int64_t benutzerNr) {
  return "SELECT DISTINCT g.name, g.gemeindedefault, g.gemeinde_id, g.vereinbarung\n"
         "          FROM Gemeinde AS g, Benutzer AS b, Dienste as d\n"
         "          WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n            AND d.benutzer_id = b.benutzer_id"
         "\n            AND d.gemeinde_id = g.gemeinde_id";
}

std::string ExcelExportState::datenAnweisung(std::int64_t benutzerNr) {
  return "SELECT b.benutzer_id, b.name AS NutzerName, b.ort AS NutzerOrt, b.strasse AS "
         "NutzerStrasse, \n"
         "            \n"
         "            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis, \n"
         "            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id,\n"
         "            e.artDesDienstes AS Dienstart, e.gruppe\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id  = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id";
}

std::string ExcelExportState::dienstAnweisung(std::int64_t benutzerNr, std::int64_t gemeindeNr,
                                              const std::string& sqlVon,
                                              const std::string& sqlBis) {
  return "SELECT \n"
         "            e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor,\n"
         "            d.datum_von, d.datum_bis, d.bemerkung, d.km\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.gemeinde_id = " + std::to_string(gemeindeNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id " +
         sqlVon + " " + sqlBis + "\n            ORDER BY e.gruppe, d.datum_von;";
}

ExcelExportState::ExcelExportState(ScreenHost& host) : ExportStateBase(host) { _ladeAlles(); }

void ExcelExportState::datenExportieren() {
  if (!_dienstgeberGewaehlt()) {
    _host.showSnackBar(kKeinDienstgeber);
    return;
  }
  saveToExcel();
}

Arbeitsmappe ExcelExportState::_mappeErstellen() {
  if (_excelBenutzerList.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  const db::Row& nutzer = _excelBenutzerList.front();
  const std::int64_t benutzerNr = nutzer.integer("benutzer_id");
  const AbrechnungsBenutzer benutzer{nutzer.optText("name"), nutzer.optText("strasse"),
                                     nutzer.optText("ort"), nutzer.optText("pruefung"),
                                     nutzer.optReal("stundenSatz")};

  std::vector<AbrechnungsGemeinde> gemeinden;
  for (std::size_t i = 0; i < _excelGemeindeList.size(); ++i) {
    if (!gemeindeChecked(i)) continue;
    const db::Row& zeile = _excelGemeindeList[i];
    gemeinden.push_back({zeile.integer("gemeinde_id"), zeile.optText("name").value_or(""),
                         zeile.optText("vereinbarung")});
  }

  const auto eintraegeLaden = [&](const AbrechnungsGemeinde& gemeinde) {
    _dienstList = db::Connection::openDefault().select(
        dienstAnweisung(benutzerNr, gemeinde.gemeindeId, _sqlVon, _sqlBis));
    std::vector<AbrechnungsEintrag> eintraege;
    eintraege.reserve(_dienstList.size());
    for (const db::Row& zeile : _dienstList) {
      eintraege.push_back({zeile.text("Dienstart"), zeile.text("gruppe"),
                           zeile.optReal("stundenFaktor"), zeile.integer("datum_von"),
                           zeile.integer("datum_bis"), zeile.optText("bemerkung"),
                           zeile.optText("km")});
    }
    return eintraege;
  };
  return abrechnungErstellen(benutzer, gemeinden, eintraegeLaden, currentYear());
}

void ExcelExportState::saveToExcel() {
  std::shared_ptr<const Arbeitsmappe> mappe;
  try {
    mappe = std::make_shared<const Arbeitsmappe>(_mappeErstellen());
  } catch (const ExportFehler& fehler) {
    _host.showSnackBar(fehler.what());
    return;
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Export abgebrochen: Die Diensteinsätze konnten nicht gelesen werden. " +
                       _grund(fehler));
    return;
  }

  std::weak_ptr<int> lebt = _lebendig;
  ScreenHost* host = &_host;
  _host.chooseSavePath(
      kDialogTitel, kDateiName, [mappe, lebt, host](std::optional<std::string> pfad) {
        std::string meldung = kAbbruch;
        bool gespeichert = false;
        if (pfad) {
          try {
            XlsxSchreiber::schreiben(*mappe, *pfad);
            meldung = "Excel-Datei nach " + *pfad + " gespeichert.";
            gespeichert = true;
          } catch (const ExportFehler& fehler) {
            meldung = fehler.what();
          } catch (const std::exception& fehler) {
            meldung = std::string("Die Excel-Datei konnte nicht erstellt werden: ") + fehler.what();
          }
        }
        // The file is written also when the screen has closed meanwhile; only the
        // message has nowhere to go then.
        if (lebt.expired()) return;
        if (gespeichert) {
          _meldeGespeichert(host, lebt, meldung, *pfad);
        } else {
          host->showSnackBar(meldung);
        }
      });
}

}  // namespace orvel
