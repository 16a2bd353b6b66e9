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
#include "reports/mappen_strom.h"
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
      _export.abrechnungsDiensteIds(_benutzerListe.front().benutzerId, _gemeindeListe[i].gemeindeId,
                                    _datumVon, _datumBis, ids);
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
  auftrag.auslassen = _auslassen;
  return auftrag;
}

AbrechnungsPlan ExcelExportState::planen(daten::Database& database, const Auftrag& auftrag,
                                         Progress& progress) {
  const daten::ExportRepository daten(database);
  const std::int64_t nr = auftrag.benutzer.benutzerId;
  std::int64_t gesamt = 0;
  for (const daten::ExportGemeinde& gemeinde : auftrag.gemeinden) {
    gesamt += daten.abrechnungsAnzahl(nr, gemeinde.gemeindeId, auftrag.von, auftrag.bis);
  }
  progress.setTotal(gesamt);
  std::int64_t gelesen = 0;
  const auto pruefen = [&](const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
    progress.setDone(gelesen);
    progress.check();
    daten.abrechnungsPruefungLesen(nr, gemeinde.gemeindeId, auftrag.von, auftrag.bis,
                                   [&](const daten::AbrechnungsDienst& e) {
                                     ++gelesen;
                                     if (!auftrag.auslassen.contains(e.diensteId)) eintrag(e);
                                   });
  };
  // With only the new services, an employer that has none gets no statement.
  std::vector<daten::ExportGemeinde> gemeinden;
  for (const daten::ExportGemeinde& gemeinde : auftrag.gemeinden) {
    bool neuer = auftrag.auslassen.empty();
    if (!neuer) {
      std::vector<std::int64_t> ids;
      daten.abrechnungsDiensteIds(nr, gemeinde.gemeindeId, auftrag.von, auftrag.bis, ids);
      neuer = std::any_of(ids.begin(), ids.end(),
                          [&](std::int64_t id) { return !auftrag.auslassen.contains(id); });
    }
    if (neuer) gemeinden.push_back(gemeinde);
  }
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = auftrag.aktuellesJahr;
  rahmen.saetze = daten::StundenSatzVerlauf(database).verlauf(nr);
  rahmen.von = auftrag.von;
  rahmen.bis = auftrag.bis;
  AbrechnungsPlan plan = abrechnungPlanen(auftrag.benutzer, gemeinden, pruefen, rahmen);
  progress.setDone(gelesen);
  progress.check();
  return plan;
}

AbrechnungsEintraegeLesen ExcelExportState::eintraegeLesen(const daten::ExportRepository& daten,
                                                           const Auftrag& auftrag) {
  return [&daten, &auftrag](const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
    daten.abrechnungsDiensteLesen(auftrag.benutzer.benutzerId, gemeinde.gemeindeId, auftrag.von,
                                  auftrag.bis, [&](const daten::AbrechnungsDienst& e) {
                                    if (!auftrag.auslassen.contains(e.diensteId)) eintrag(e);
                                  });
  };
}

void ExcelExportState::schreiben(daten::Database& database, const Auftrag& auftrag,
                                 const AbrechnungsPlan& plan, MappenStrom& ziel,
                                 Progress& progress) {
  const daten::ExportRepository daten(database);
  progress.setTotal(static_cast<std::int64_t>(plan.dienste));
  progress.setDone(0);
  abrechnungSchreiben(plan, eintraegeLesen(daten, auftrag), ziel, [&](std::size_t geschrieben) {
    progress.setDone(static_cast<std::int64_t>(geschrieben));
    progress.check();
  });
}

Arbeitsmappe ExcelExportState::mappeErstellen(daten::Database& database, const Auftrag& auftrag,
                                              Progress& progress) {
  const AbrechnungsPlan plan = planen(database, auftrag, progress);
  Arbeitsmappe mappe;
  MappenModellStrom modell(mappe, kAbrechnungLeeresBlatt);
  schreiben(database, auftrag, plan, modell, progress);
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
  _auslassen.clear();
  // The plan is kept for the record written after the file: its employers and frame.
  auto geplant = std::make_shared<std::shared_ptr<const AbrechnungsPlan>>();
  // The file is written also when the screen and its context are gone by the time the dialog
  // answers: both passes read the same file through a database of their own.
  _datei.speichern(
      art(dateiVorschlag()),
      [auftrag, geplant, database = _app.database().forWorker()](Progress& progress) {
        // A missing export module is reported now, before the user picks a file.
        ExportModul::laden();
        // The first pass reads every entry once and keeps none: what stops the export is
        // reported before the dialog; the file is written from a second pass, row by row.
        auto plan = std::make_shared<const AbrechnungsPlan>(planen(*database, *auftrag, progress));
        *geplant = plan;
        return DateiExport::Inhalt(
            [auftrag, plan, database](AtomareDatei& datei, Progress& schreibFortschritt) {
              ExportModul::mappeStroemen(
                  [&](MappenStrom& strom) {
                    schreiben(*database, *auftrag, *plan, strom, schreibFortschritt);
                  },
                  datei.temporaererPfad());
            });
      },
      {},
      [&app = _app, lebt = _app.lebt(), auftrag, geplant](const std::string& pfad) {
        const std::shared_ptr<const AbrechnungsPlan> plan = *geplant;
        // Without its context the program has ended: nothing is left to keep the record in.
        if (plan == nullptr || !lebt.alive()) return std::string();
        std::vector<daten::ExportGemeinde> gemeinden;
        for (const AbrechnungsPlan::Abrechnung& a : plan->abrechnungen) {
          gemeinden.push_back(a.gemeinde);
        }
        const daten::ExportRepository daten(app.database());
        const AbrechnungsEintraegeLesen lesen = eintraegeLesen(daten, *auftrag);
        return AbrechnungsBuch::verbuchen(app, daten::AbrechnungsArt::abrechnung, plan->benutzer,
                                          gemeinden, lesen, plan->rahmen, pfad);
      });
}

}  // namespace orvel
