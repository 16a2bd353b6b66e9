#include "screens/dienst_formular.h"

#include "screens/app_texte.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

std::string DienstFormular::dienstBeginnText() const {
  return _dienstBeginn ? langesDatumMitZeit(*_dienstBeginn) : std::string();
}

std::string DienstFormular::dienstEndeText() const {
  return _dienstEnde ? langesDatumMitZeit(*_dienstEnde) : std::string();
}

bool DienstFormular::pruefen() {
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  if (_dienstBeginn && _dienstEnde && endeVorBeginn({*_dienstBeginn, *_dienstEnde})) {
    _endeValidator = kDienstendeVorBeginn;
  }
  return !_beginnValidator && !_endeValidator;
}

void DienstFormular::validatorenLoeschen() {
  _beginnValidator.reset();
  _endeValidator.reset();
}

daten::Dienst DienstFormular::dienst(const DienstTermin& termin) const {
  daten::Dienst dienst;
  dienst.gemeindeId = _gemeindeNr;
  dienst.entgeltId = _entgeltNr;
  dienst.datumVon = termin.von;
  dienst.datumBis = termin.bis;
  dienst.stundenGenau = termin.bis - termin.von;
  dienst.km = _kmText;
  dienst.bemerkung = _bemerkungText;
  return dienst;
}

std::string DienstFormular::entgeltText(const daten::Entgelt& entgelt) {
  return entgelt.gruppe.value_or("") + " | " + entgelt.artDesDienstes.value_or("");
}

}  // namespace orvel
