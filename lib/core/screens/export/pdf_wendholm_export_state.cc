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
  struct Inhalt {
    daten::Benutzer benutzer;
    std::vector<AbrechnungsBuch::Teil> teile;
    AbrechnungsRahmen rahmen;
  };
  auto inhalt = std::make_shared<Inhalt>();
  _datei.speichern(
      DateiExport::pdf(dateiVorschlag()),
      [this, inhalt] {
        auto bytes = PdfService().createContent(_dienstListe, _benutzerListe, _gemeindeListe,
                                                _gemeindeChecked, _datumVon, _datumBis, _export,
                                                _app.uhr().zeitpunkt());
        if (!_benutzerListe.empty()) {
          inhalt->benutzer = _benutzerListe.front();
          inhalt->teile =
              AbrechnungsBuch::teileLaden(_export, inhalt->benutzer.benutzerId, _gemeindeListe,
                                          _gemeindeChecked, _datumVon, _datumBis);
          inhalt->rahmen.saetze =
              daten::StundenSatzVerlauf(_app.database()).verlauf(inhalt->benutzer.benutzerId);
          inhalt->rahmen.von = _datumVon;
          inhalt->rahmen.bis = _datumBis;
        }
        return DateiExport::ausBytes(std::move(bytes));
      },
      [this](const std::string&) { _host.redraw(); },
      [&app = _app, inhalt](const std::string& pfad) {
        if (inhalt->teile.empty()) return std::string();
        return AbrechnungsBuch::verbuchen(app, daten::AbrechnungsArt::mitteilung, inhalt->benutzer,
                                          inhalt->teile, inhalt->rahmen, pfad);
      });
}

}  // namespace orvel
