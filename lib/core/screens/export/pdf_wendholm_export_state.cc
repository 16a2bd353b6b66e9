#include "screens/export/pdf_wendholm_export_state.h"

#include <memory>
#include <optional>

#include "screens/export/pdf_service.h"

namespace orvel {

PdfWendholmExportState::PdfWendholmExportState(ScreenHost& host, AppZustand& app)
    : ExportStateBase(host, app) {
  _ladeAlles();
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
  ScreenHost* host = &_host;
  PdfService().createContent(_dienstListe, _benutzerListe, _gemeindeListe, _gemeindeChecked,
                             _datumVon, _datumBis, _export, _host,
                             _alive.wrap([host](std::optional<std::string> text) {
                               if (text) host->showSnackBar(*text);
                             }));
}

}  // namespace orvel
