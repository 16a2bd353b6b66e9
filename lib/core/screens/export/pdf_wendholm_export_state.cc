#include "screens/export/pdf_wendholm_export_state.h"

#include <filesystem>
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
  auto pfad = std::make_shared<std::optional<std::string>>();
  PdfService().createContent(
      _dienstListe, _benutzerListe, _gemeindeListe, _gemeindeChecked, _datumVon, _datumBis,
      _export, _host,
      [lebt = _alive.watch(), host, pfad](std::optional<std::string> text) {
        if (!text || !lebt.alive()) return;
        if (*pfad) {
          _meldeGespeichert(host, lebt, *text, **pfad);
        } else {
          host->showSnackBar(*text);
        }
      },
      _alive.wrap([this, pfad](const std::string& gespeichert) {
        *pfad = gespeichert;
        _letztePdf = gespeichert;
        _host.redraw();
      }));
}

void PdfWendholmExportState::drucken() {
  if (!_letztePdf) return;
  ScreenHost* host = &_host;
  const std::string datei = std::filesystem::path(*_letztePdf).filename().string();
  _host.printPdf(*_letztePdf, datei, _alive.wrap([host](const PrintResult& ergebnis) {
    if (ergebnis.cancelled) return;
    if (ergebnis.error) {
      host->showSnackBar(kNichtGedruckt + *ergebnis.error);
    } else {
      host->showSnackBar("Das PDF wurde an „" + ergebnis.printer + "“ gesendet.");
    }
  }));
}

}  // namespace orvel
