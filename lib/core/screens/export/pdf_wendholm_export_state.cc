#include "screens/export/pdf_wendholm_export_state.h"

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
  _datei.speichern(
      DateiExport::pdf(dateiVorschlag()),
      [this] {
        return DateiExport::ausBytes(PdfService().createContent(
            _dienstListe, _benutzerListe, _gemeindeListe, _gemeindeChecked, _datumVon, _datumBis,
            _export, _app.uhr().zeitpunkt()));
      },
      [this](const std::string&) { _host.redraw(); });
}

}  // namespace orvel
