#include "screens/stammdaten/stammdaten_form_state.h"

#include <exception>

#include "screens/fehler_grund.h"

namespace orvel {

StammdatenFormState::StammdatenFormState(ScreenHost& host, std::optional<std::int64_t> id,
                                         const Texte& texte, std::size_t feldAnzahl)
    : _host(host), _texte(texte), _felder(feldAnzahl), _id(id) {}

void StammdatenFormState::initState() {
  _editModus = false;
  _vorDemLaden();
  _markiereResetStand();
  _host.redraw();

  if (!_id) return;
  // Edit mode holds even when no row has this identifier any more.
  _editModus = true;
  try {
    _altName = _laden(*_id);
    // In edit mode "Zurücksetzen" brings back the record as loaded; blank fields would be
    // written over the stored ones by the next "Aktualisieren".
    if (_altName) _markiereResetStand();
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.ladeFehler + fehlerGrund(e));
  }
  _host.redraw();
}

void StammdatenFormState::_markiereResetStand() {
  for (auto& feld : _felder) feld.resetText = feld.text;
  _resetStandMerken();
}

void StammdatenFormState::zuruecksetzen() {
  for (auto& feld : _felder) {
    feld.text = feld.resetText;
    feld.fehler.reset();
  }
  _resetStandHerstellen();
  _host.redraw();
}

bool StammdatenFormState::speichern() {
  // A second tap that arrives after the screen closed must not write the record again.
  if (!_host.isMounted()) return false;
  _vorDemPruefen();
  for (auto& feld : _felder) feld.fehler.reset();
  if (!_pruefen()) {
    _host.redraw();
    return false;
  }
  _nachDemPruefen();

  try {
    if (_editModus) {
      // The record was deleted since the form opened (by a second running instance):
      // closing now would drop what was typed without a word.
      if (_aendern(*_id) == 0) {
        _host.showSnackBar(std::string(_texte.speicherFehler) +
                           "Der Datensatz ist nicht mehr vorhanden.");
        _host.redraw();
        return false;
      }
    } else {
      _einfuegen();
    }
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.speicherFehler + fehlerGrund(e));
    _host.redraw();
    return false;
  }

  if (_editModus && _altName) {
    _host.showSnackBar("Daten von " + *_altName + " wurden aktualisiert.");
  }
  _host.redraw();
  _host.pop();
  return true;
}

}  // namespace orvel
