#include "screens/export/pdf_wendholm_export_state.h"

#include <memory>
#include <utility>
#include <vector>

#include "daten/stundensatz_verlauf.h"
#include "screens/export/abrechnungs_buch.h"
#include "screens/export/datei_vorschlag.h"
#include "screens/export/pdf_service.h"

namespace orvel {

PdfWendholmExportState::PdfWendholmExportState(ScreenHost& host, AppZustand& app)
    : ExportStateBase(host, app) {
  _ladeAlles();
}

std::string PdfWendholmExportState::dateiVorschlag() const {
  return _dateiVorschlag("Mitteilung", ".pdf");
}

void PdfWendholmExportState::datenExportieren() {
  if (!_dienstgeberGewaehlt()) {
    _host.showSnackBar(kKeinDienstgeber);
    return;
  }
  if (_datumVon && _datumBis && *_datumBis < *_datumVon) {
    _host.showSnackBar(kZeitraumUngueltig);
    return;
  }
  // Report forms go out with the statements: they are recorded, and never ask.
  std::vector<daten::ExportGemeinde> gewaehlt;
  for (std::size_t i = 0; i < _gemeindeListe.size() && i < _gemeindeChecked.size(); ++i) {
    if (_gemeindeChecked[i]) gewaehlt.push_back(_gemeindeListe[i]);
  }
  std::optional<daten::Benutzer> fuer;
  if (!_benutzerListe.empty()) fuer = _benutzerListe.front();
  // The worker gets copies of what the form is made of and a Database of its own.
  _datei.speichern(
      DateiExport::pdf(dateiVorschlag()),
      [dienste = _dienstListe, benutzer = _benutzerListe, gemeinden = _gemeindeListe,
       angehakt = _gemeindeChecked, von = _datumVon, bis = _datumBis,
       erstellt = _app.uhr().zeitpunkt(),
       database = _app.database().forWorker()](Progress& progress) {
        progress.check();
        const daten::ExportRepository daten(*database);
        auto bytes = PdfService().createContent(dienste, benutzer, gemeinden, angehakt, von, bis,
                                                daten, erstellt);
        progress.check();
        return DateiExport::ausBytes(std::move(bytes));
      },
      [this](const std::string&) { _host.redraw(); },
      [&app = _app, lebt = _app.lebt(), gewaehlt, benutzer = fuer, von = _datumVon,
       bis = _datumBis](const std::string& pfad) {
        // Without its context the program has ended: nothing is left to keep the record in.
        if (!benutzer || gewaehlt.empty() || !lebt.alive()) return std::string();
        AbrechnungsRahmen rahmen;
        rahmen.saetze = daten::StundenSatzVerlauf(app.database()).verlauf(benutzer->benutzerId);
        rahmen.von = von;
        rahmen.bis = bis;
        const daten::ExportRepository daten(app.database());
        // One employer's services at a time: the form may hold any number of them.
        return AbrechnungsBuch::verbuchen(
            app, daten::AbrechnungsArt::mitteilung, *benutzer, gewaehlt,
            [&](const daten::ExportGemeinde& gemeinde, const auto& eintrag) {
              daten.abrechnungsDiensteLesen(benutzer->benutzerId, gemeinde.gemeindeId, von, bis,
                                            eintrag);
            },
            rahmen, pfad);
      });
}

}  // namespace orvel
