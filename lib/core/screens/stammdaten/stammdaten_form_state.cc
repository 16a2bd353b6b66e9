#include "screens/stammdaten/stammdaten_form_state.h"

#include <exception>

#include "db/connection.h"
#include "screens/fehler_grund.h"
#include "screens/stammdaten/text_oder_leer.h"

namespace orvel {

StammdatenFormState::StammdatenFormState(ScreenHost& host, const StammdatenForm& form,
                                         std::size_t feldAnzahl)
    : _host(host), _form(form), _felder(feldAnzahl) {}

void StammdatenFormState::initState() {
  _editModus = false;
  _vorDemLaden();
  _markiereResetStand();
  _host.redraw();

  _id = *_form.editNr;
  if (_id <= 0) return;
  // Edit mode holds even when no row has this identifier any more.
  _editModus = true;
  try {
    auto verbindung = db::Connection::openDefault();
    const db::Rows geladen = verbindung.select(_form.ladeAbfrage(_id));
    if (!geladen.empty()) {
      std::string altName = textOderLeer(geladen[0], _form.altNameSpalte);
      _initController(geladen[0]);
      // In edit mode "Zurücksetzen" brings back the record as loaded; blank fields would be
      // written over the stored ones by the next "Aktualisieren".
      _markiereResetStand();
      _altName = std::move(altName);
    }
  } catch (const std::exception& e) {
    _host.showSnackBar(_form.ladeFehler + fehlerGrund(e));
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

std::vector<db::Value> StammdatenFormState::_insertWerteUndId() const {
  std::vector<db::Value> werte = _insertWerte();
  werte.emplace_back(_id);
  return werte;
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
    auto verbindung = db::Connection::openDefault();
    if (_editModus) {
      verbindung.execute(_form.updateAnweisung, _updateWerte());
      // The record was deleted since the form opened (by a second running instance):
      // closing now would drop what was typed without a word.
      if (verbindung.changes() == 0) {
        _host.showSnackBar(std::string(_form.speicherFehler) +
                           "Der Datensatz ist nicht mehr vorhanden.");
        _host.redraw();
        return false;
      }
    } else {
      auto anweisung = verbindung.prepare(_form.insertAnweisung);
      anweisung.execute(_insertWerte());
    }
  } catch (const std::exception& e) {
    _host.showSnackBar(_form.speicherFehler + fehlerGrund(e));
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
