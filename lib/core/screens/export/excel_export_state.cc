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
    // Only the ids are kept: a statement of any size is asked about.
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
      if (!gemeindeChecked(i)) continue;
      _export.abrechnungsPruefungLesen(
          _benutzerListe.front().benutzerId, _gemeindeListe[i].gemeindeId, _datumVon, _datumBis,
          [&](const daten::AbrechnungsDienst& e) { ids.push_back(e.diensteId); });
    }
    AbrechnungsBuch::vorDerAbrechnung(_host, _app.database(), ids,
                                      _alive.wrap([this](std::set<std::int64_t> auslassen) {
                                        _auslassen = std::move(auslassen);
                                        saveToExcel();
                                      }));
  } catch (const std::exception& fehler) {
    _host.showSnackBar(art().nichtErstellt(fehler));
  }
}

AbrechnungsPlan ExcelExportState::_abrechnungPlanen(const std::set<std::int64_t>& auslassen) const {
  if (_benutzerListe.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  const daten::Benutzer& benutzer = _benutzerListe.front();
  std::vector<daten::ExportGemeinde> gemeinden;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (!gemeindeChecked(i)) continue;
    // With only the new services, an employer that has none gets no statement.
    if (!auslassen.empty()) {
      bool neuer = false;
      _export.abrechnungsPruefungLesen(benutzer.benutzerId, _gemeindeListe[i].gemeindeId, _datumVon,
                                       _datumBis, [&](const daten::AbrechnungsDienst& e) {
                                         neuer = neuer || !auslassen.contains(e.diensteId);
                                       });
      if (!neuer) continue;
    }
    gemeinden.push_back(_gemeindeListe[i]);
  }
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = _app.uhr().jahr();
  rahmen.saetze = daten::StundenSatzVerlauf(_app.database()).verlauf(benutzer.benutzerId);
  rahmen.von = _datumVon;
  rahmen.bis = _datumBis;
  const auto pruefen = [daten = _export, nr = benutzer.benutzerId, von = _datumVon, bis = _datumBis,
                        auslassen](const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
    daten.abrechnungsPruefungLesen(nr, gemeinde.gemeindeId, von, bis,
                                   [&](const daten::AbrechnungsDienst& e) {
                                     if (!auslassen.contains(e.diensteId)) eintrag(e);
                                   });
  };
  return abrechnungPlanen(benutzer, gemeinden, pruefen, rahmen);
}

AbrechnungsEintraegeLesen ExcelExportState::eintraegeLesen(
    const daten::ExportRepository& daten, std::int64_t benutzerNr, const AbrechnungsRahmen& rahmen,
    std::shared_ptr<const std::set<std::int64_t>> auslassen) {
  return [daten, benutzerNr, von = rahmen.von, bis = rahmen.bis, auslassen](
             const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
    daten.abrechnungsDiensteLesen(benutzerNr, gemeinde.gemeindeId, von, bis,
                                  [&](const daten::AbrechnungsDienst& e) {
                                    if (auslassen == nullptr || !auslassen->contains(e.diensteId)) {
                                      eintrag(e);
                                    }
                                  });
  };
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
  auto auslassen = std::make_shared<const std::set<std::int64_t>>(std::move(_auslassen));
  _auslassen.clear();
  // The plan is kept for the record written after the file: its employers and frame.
  auto geplant = std::make_shared<std::shared_ptr<const AbrechnungsPlan>>();
  // The file is written also when the screen and its context are gone by the time the
  // dialog answers: the second pass reads the same file through a database of its own.
  auto datenbank =
      std::make_shared<daten::Database>([pfad = _app.database().path()] { return pfad; });
  _datei.speichern(
      art(dateiVorschlag()),
      [this, auslassen, geplant, datenbank] {
        // A missing export module is reported now, before the user picks a file.
        ExportModul::laden();
        // The first pass reads every entry once and keeps none: what stops the export is
        // reported before the dialog; the file is written from a second pass, row by row.
        auto plan = std::make_shared<const AbrechnungsPlan>(_abrechnungPlanen(*auslassen));
        *geplant = plan;
        return DateiExport::Inhalt([plan, datenbank, auslassen](AtomareDatei& datei) {
          const AbrechnungsEintraegeLesen lesen =
              eintraegeLesen(daten::ExportRepository(*datenbank), plan->benutzer.benutzerId,
                             plan->rahmen, auslassen);
          ExportModul::mappeStroemen(
              [&](MappenStrom& strom) { abrechnungSchreiben(*plan, lesen, strom); },
              datei.temporaererPfad());
        });
      },
      {},
      [&app = _app, geplant, datenbank, auslassen](const std::string& pfad) {
        const std::shared_ptr<const AbrechnungsPlan> plan = *geplant;
        if (plan == nullptr) return std::string();
        std::vector<daten::ExportGemeinde> gemeinden;
        for (const AbrechnungsPlan::Abrechnung& a : plan->abrechnungen)
          gemeinden.push_back(a.gemeinde);
        const AbrechnungsEintraegeLesen lesen =
            eintraegeLesen(daten::ExportRepository(*datenbank), plan->benutzer.benutzerId,
                           plan->rahmen, auslassen);
        return AbrechnungsBuch::verbuchen(
            app, daten::AbrechnungsArt::abrechnung, plan->benutzer, gemeinden,
            [&](const daten::ExportGemeinde& gemeinde) {
              std::vector<daten::AbrechnungsDienst> eintraege;
              lesen(gemeinde, [&](const daten::AbrechnungsDienst& e) { eintraege.push_back(e); });
              return eintraege;
            },
            plan->rahmen, pfad);
      });
}

}  // namespace orvel
