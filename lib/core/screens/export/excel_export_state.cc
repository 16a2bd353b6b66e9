#include "screens/export/excel_export_state.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "reports/abrechnung.h"
#include "reports/export_fehler.h"
#include "reports/export_modul.h"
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
  return abrechnungErstellen(benutzer, gemeinden, eintraegeLaden, currentYear());
}

void ExcelExportState::saveToExcel() {
  std::shared_ptr<const Arbeitsmappe> mappe;
  try {
    // A missing export module is reported now, before the user picks a file.
    ExportModul::laden();
    mappe = std::make_shared<const Arbeitsmappe>(_mappeErstellen());
  } catch (const ExportFehler& fehler) {
    _host.showSnackBar(fehler.what());
    return;
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Export abgebrochen: Die Diensteinsätze konnten nicht gelesen werden. " +
                       fehlerGrund(fehler));
    return;
  }

  ScreenHost* host = &_host;
  _host.chooseSavePath(
      kDialogTitel, kDateiName,
      [mappe, lebt = _alive.watch(), host](std::optional<std::string> pfad) {
        std::string meldung = kAbbruch;
        bool gespeichert = false;
        if (pfad) {
          try {
            ExportModul::mappeSchreiben(*mappe, *pfad);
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
        if (!lebt.alive()) return;
        if (gespeichert) {
          _meldeGespeichert(host, lebt, meldung, *pfad);
        } else {
          host->showSnackBar(meldung);
        }
      });
}

}  // namespace orvel
