#include "screens/export/excel_export_state.h"

#include <algorithm>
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
  try {
    if (_benutzerListe.empty()) {
      saveToExcel();
      return;
    }
    AbrechnungsBuch::vorDerAbrechnung(
        _host, _app.database(),
        AbrechnungsBuch::teileLaden(_export, _benutzerListe.front().benutzerId, _gemeindeListe,
                                    _gemeindeChecked, _datumVon, _datumBis),
        _alive.wrap([this](std::set<std::int64_t> auslassen) {
          _auslassen = std::move(auslassen);
          saveToExcel();
        }));
  } catch (const std::exception& fehler) {
    _host.showSnackBar(art().nichtErstellt(fehler));
  }
}

Arbeitsmappe ExcelExportState::_mappeErstellen(Inhalt& inhalt) {
  if (_benutzerListe.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  const daten::Benutzer& benutzer = _benutzerListe.front();
  std::vector<daten::ExportGemeinde> gemeinden;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (!gemeindeChecked(i)) continue;
    // With only the new services, an employer that has none gets no statement.
    if (!_auslassen.empty() &&
        std::ranges::all_of(
            _export.abrechnungsDienste(benutzer.benutzerId, _gemeindeListe[i].gemeindeId, _datumVon,
                                       _datumBis),
            [&](const daten::AbrechnungsDienst& e) {
              return _auslassen.count(e.diensteId) != 0;
            })) {
      continue;
    }
    gemeinden.push_back(_gemeindeListe[i]);
  }
  const auto eintraegeLaden = [&](const daten::ExportGemeinde& gemeinde) {
    std::vector<daten::AbrechnungsDienst> eintraege =
        _export.abrechnungsDienste(benutzer.benutzerId, gemeinde.gemeindeId, _datumVon, _datumBis);
    std::erase_if(eintraege, [&](const daten::AbrechnungsDienst& e) {
      return _auslassen.count(e.diensteId) != 0;
    });
    inhalt.teile.push_back({gemeinde, eintraege});
    return eintraege;
  };
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = _app.uhr().jahr();
  rahmen.saetze = daten::StundenSatzVerlauf(_app.database()).verlauf(benutzer.benutzerId);
  rahmen.von = _datumVon;
  rahmen.bis = _datumBis;
  inhalt.benutzer = benutzer;
  inhalt.rahmen = rahmen;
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
  auto inhalt = std::make_shared<Inhalt>();
  _datei.speichern(
      art(dateiVorschlag()),
      [this, inhalt] {
        // A missing export module is reported now, before the user picks a file.
        ExportModul::laden();
        auto mappe = std::make_shared<const Arbeitsmappe>(_mappeErstellen(*inhalt));
        return DateiExport::Inhalt([mappe](AtomareDatei& datei) {
          ExportModul::mappeSchreiben(*mappe, datei.temporaererPfad());
        });
      },
      {},
      [&app = _app, inhalt](const std::string& pfad) {
        return AbrechnungsBuch::verbuchen(app, daten::AbrechnungsArt::abrechnung, inhalt->benutzer,
                                          inhalt->teile, inhalt->rahmen, pfad);
      });
  _auslassen.clear();
}

}  // namespace orvel
