#include "screens/export/excel_export_state.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "daten/stundensatz_verlauf.h"
#include "reports/abrechnung.h"
#include "reports/export_fehler.h"
#include "reports/export_modul.h"
#include "screens/export/datei_vorschlag.h"
#include "screens/fehler_grund.h"
#include "util/zeit.h"

namespace orvel {

ExcelExportState::ExcelExportState(ScreenHost& host, AppZustand& app) : ExportStateBase(host, app) {
  _ladeAlles();
}

void ExcelExportState::datenExportieren() {
  if (!_dienstgeberGewaehlt()) {
    _host.showSnackBar(kKeinDienstgeber);
    return;
  }
  saveToExcel();
}

ExcelExportState::Auftrag ExcelExportState::_auftrag() const {
  if (_benutzerListe.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  Auftrag auftrag;
  auftrag.benutzer = _benutzerListe.front();
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (gemeindeChecked(i)) auftrag.gemeinden.push_back(_gemeindeListe[i]);
  }
  auftrag.aktuellesJahr = _app.uhr().jahr();
  auftrag.von = _datumVon;
  auftrag.bis = _datumBis;
  return auftrag;
}

Arbeitsmappe ExcelExportState::mappeErstellen(daten::Database& database, const Auftrag& auftrag,
                                              Progress& progress) {
  const daten::ExportRepository daten(database);
  const daten::Benutzer& benutzer = auftrag.benutzer;
  std::int64_t gesamt = 0;
  for (const daten::ExportGemeinde& gemeinde : auftrag.gemeinden) {
    gesamt +=
        daten.abrechnungsAnzahl(benutzer.benutzerId, gemeinde.gemeindeId, auftrag.von, auftrag.bis);
  }
  progress.setTotal(gesamt);
  // An employer's rows count as done once the next employer's are asked for: its sheet is
  // built in between.
  std::int64_t gelesen = 0;
  const auto eintraegeLaden = [&](const daten::ExportGemeinde& gemeinde) {
    progress.setDone(gelesen);
    progress.check();
    auto eintraege = daten.abrechnungsDienste(benutzer.benutzerId, gemeinde.gemeindeId, auftrag.von,
                                              auftrag.bis);
    gelesen += static_cast<std::int64_t>(eintraege.size());
    return eintraege;
  };
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = auftrag.aktuellesJahr;
  rahmen.saetze = daten::StundenSatzVerlauf(database).verlauf(benutzer.benutzerId);
  rahmen.von = auftrag.von;
  rahmen.bis = auftrag.bis;
  Arbeitsmappe mappe = abrechnungErstellen(benutzer, auftrag.gemeinden, eintraegeLaden, rahmen);
  progress.setDone(gelesen);
  progress.check();
  return mappe;
}

std::string ExcelExportState::dateiVorschlag() const {
  return _dateiVorschlag("Abrechnung", ".xlsx");
}

DateiExport::Art ExcelExportState::art(std::string dateiName) {
  return {std::move(dateiName), kAbbruch,
          [](const std::string& pfad) { return "Excel-Datei nach " + pfad + " gespeichert."; },
          [](const std::exception& fehler) {
            if (dynamic_cast<const ExportFehler*>(&fehler)) return std::string(fehler.what());
            return "Export abgebrochen: Die Diensteinsätze konnten nicht gelesen werden. " +
                   fehlerGrund(fehler);
          },
          [](const std::exception& fehler) {
            if (dynamic_cast<const ExportFehler*>(&fehler)) return std::string(fehler.what());
            return std::string("Die Excel-Datei konnte nicht erstellt werden: ") + fehler.what();
          }};
}

void ExcelExportState::saveToExcel() {
  // What the worker needs is taken now, on the main loop; a missing user is the export's own
  // message before anything runs.
  std::shared_ptr<const Auftrag> auftrag;
  try {
    auftrag = std::make_shared<const Auftrag>(_auftrag());
  } catch (const std::exception& fehler) {
    _host.showSnackBar(art(dateiVorschlag()).nichtErstellt(fehler));
    return;
  }
  _datei.speichern(
      art(dateiVorschlag()), [auftrag, database = _app.database().forWorker()](Progress& progress) {
        // A missing export module is reported now, before the user picks a file.
        ExportModul::laden();
        auto mappe =
            std::make_shared<const Arbeitsmappe>(mappeErstellen(*database, *auftrag, progress));
        return DateiExport::Inhalt([mappe](AtomareDatei& datei) {
          ExportModul::mappeSchreiben(*mappe, datei.temporaererPfad());
        });
      });
}

}  // namespace orvel
