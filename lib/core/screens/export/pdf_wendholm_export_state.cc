#include "screens/export/pdf_wendholm_export_state.h"

#include <utility>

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
      [this](const std::string&) { _host.redraw(); });
}

}  // namespace orvel
