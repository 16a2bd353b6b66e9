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

AbrechnungsPlan ExcelExportState::_abrechnungPlanen() const {
  if (_benutzerListe.empty()) {
    throw ExportFehler("Export abgebrochen: Die Angaben zum Benutzer fehlen.");
  }
  const daten::Benutzer& benutzer = _benutzerListe.front();
  std::vector<daten::ExportGemeinde> gemeinden;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (gemeindeChecked(i)) gemeinden.push_back(_gemeindeListe[i]);
  }
  AbrechnungsRahmen rahmen;
  rahmen.aktuellesJahr = _app.uhr().jahr();
  rahmen.saetze = daten::StundenSatzVerlauf(_app.database()).verlauf(benutzer.benutzerId);
  rahmen.von = _datumVon;
  rahmen.bis = _datumBis;
  const auto pruefen = [daten = _export, nr = benutzer.benutzerId, von = _datumVon,
                        bis = _datumBis](const daten::ExportGemeinde& gemeinde,
                                         const auto& eintrag) {
    daten.abrechnungsPruefungLesen(nr, gemeinde.gemeindeId, von, bis, eintrag);
  };
  return abrechnungPlanen(benutzer, gemeinden, pruefen, rahmen);
}

AbrechnungsEintraegeLesen ExcelExportState::eintraegeLesen(const daten::ExportRepository& daten,
                                                           std::int64_t benutzerNr,
                                                           const AbrechnungsRahmen& rahmen) {
  return [daten, benutzerNr, von = rahmen.von, bis = rahmen.bis](
             const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
    daten.abrechnungsDiensteLesen(benutzerNr, gemeinde.gemeindeId, von, bis, eintrag);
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
  _datei.speichern(art(dateiVorschlag()), [this] {
    // A missing export module is reported now, before the user picks a file.
    ExportModul::laden();
    // The first pass reads every entry once and keeps none: what stops the export is
    // reported before the dialog; the file is written from a second pass, row by row.
    auto plan = std::make_shared<const AbrechnungsPlan>(_abrechnungPlanen());
    // The file is written also when the screen and its context are gone by the time the
    // dialog answers: the second pass reads the same file through a database of its own.
    auto datenbank =
        std::make_shared<daten::Database>([pfad = _app.database().path()] { return pfad; });
    return DateiExport::Inhalt([plan, datenbank](AtomareDatei& datei) {
      const AbrechnungsEintraegeLesen lesen = eintraegeLesen(
          daten::ExportRepository(*datenbank), plan->benutzer.benutzerId, plan->rahmen);
      ExportModul::mappeStroemen(
          [&](MappenStrom& strom) { abrechnungSchreiben(*plan, lesen, strom); },
          datei.temporaererPfad());
    });
  });
}

}  // namespace orvel
