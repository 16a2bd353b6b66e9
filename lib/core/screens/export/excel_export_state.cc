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

Arbeitsmappe ExcelExportState::_mappeErstellen() {
  if (_benutzerListe.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  const daten::Benutzer& benutzer = _benutzerListe.front();
  std::vector<daten::ExportGemeinde> gemeinden;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (gemeindeChecked(i)) gemeinden.push_back(_gemeindeListe[i]);
  }
  const auto eintraegeLaden = [&](const daten::ExportGemeinde& gemeinde) {
    return _export.abrechnungsDienste(benutzer.benutzerId, gemeinde.gemeindeId, _datumVon,
                                      _datumBis);
  };
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = _app.uhr().jahr();
  rahmen.saetze = daten::StundenSatzVerlauf(_app.database()).verlauf(benutzer.benutzerId);
  rahmen.von = _datumVon;
  rahmen.bis = _datumBis;
  return abrechnungErstellen(benutzer, gemeinden, eintraegeLaden, rahmen);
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
  _datei.speichern(art(dateiVorschlag()), [this] {
    // A missing export module is reported now, before the user picks a file.
    ExportModul::laden();
    auto mappe = std::make_shared<const Arbeitsmappe>(_mappeErstellen());
    return DateiExport::Inhalt([mappe](AtomareDatei& datei) {
      ExportModul::mappeSchreiben(*mappe, datei.temporaererPfad());
    });
  });
}

}  // namespace orvel
