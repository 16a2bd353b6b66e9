#include "screens/dienst_edit_seite_state.h"

#include <utility>

#include "daten/pflicht.h"
#include "screens/app_texte.h"
#include "screens/fehler_grund.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

namespace {

constexpr const char* kNichtMehrVorhanden =
    "Der Diensteinsatz ist nicht mehr vorhanden und wurde nicht geändert.";

}  // namespace

DienstEditSeiteState::DienstEditSeiteState(ScreenHost& host, daten::Database& database,
                                           std::int64_t diensteId)
    : _host(host),
      _gemeinden(database),
      _entgelte(database),
      _dienste(database),
      _diensteId(diensteId) {
  // The lists do not redraw by themselves; they appear with the entry.
  _initDatabase();
  diensteListe();
}

std::string DienstEditSeiteState::gruppenFarbe(const std::string& gruppe) {
  if (gruppe == "A") return "#9C27B0";
  if (gruppe == "B") return "#FF9800";
  if (gruppe == "C") return "#4CAF50";
  return "#795548";
}

// ---------------------------------------------------------------- loading

void DienstEditSeiteState::_initDatabase() {
  _updateGemeindeList();
  _updateEntgelttabelleList();
}

void DienstEditSeiteState::_updateGemeindeList() {
  std::vector<daten::Gemeinde> liste;
  try {
    liste = _gemeinden.alle();
    for (const daten::Gemeinde& g : liste) {
      daten::pflicht(g.name, "name");
      daten::pflicht(g.gemeindedefault, "gemeindedefault");
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Dienstgeber wurden nicht geladen. " + fehlerGrund(e));
    return;
  }
  _gemeindeListe = std::move(liste);
}

void DienstEditSeiteState::_updateEntgelttabelleList() {
  std::vector<daten::Entgelt> liste;
  try {
    liste = _entgelte.alle();
    for (const daten::Entgelt& e : liste) {
      daten::pflicht(e.gruppe, "gruppe");
      daten::pflicht(e.artDesDienstes, "artDesDienstes");
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Vergütungstabelle wurde nicht geladen. " + fehlerGrund(e));
    return;
  }
  _entgelteListe = std::move(liste);
}

void DienstEditSeiteState::diensteListe() {
  std::optional<daten::DienstEintrag> eintrag;
  try {
    eintrag = _dienste.eintragMitNr(_diensteId);
  } catch (const std::exception& e) {
    _host.showSnackBar("Der Diensteinsatz wurde nicht geladen. " + fehlerGrund(e));
    return;
  }
  _eintrag = std::move(eintrag);
  _geladen = true;
  _uebernimmGeladenes();
  updateDienstInfo();
  _host.redraw();
}

void DienstEditSeiteState::_uebernimmGeladenes() {
  // An entry deleted meanwhile leaves the fields empty, and saving then stops at the
  // validators of begin and end.
  if (!_eintrag) return;
  _gemeindeNr = _eintrag->gemeindeId;
  _entgeltNr = _eintrag->entgeltId;
  _kmText = _eintrag->km;
  _bemerkungText = _eintrag->bemerkung;
  _dienstBeginn = _eintrag->datumVon;
  _dienstEnde = _eintrag->datumBis;
}

void DienstEditSeiteState::updateDienstInfo() {
  if (!_eintrag) {
    _infoText.clear();
    return;
  }
  _infoText = "Diensteinsatz von " + _eintrag->nutzerName + "\nbei " + _eintrag->gemeindeName +
              "\nvon " + convertIntToWoDateTime(_eintrag->datumVon) + "\nbis " +
              convertIntToWoDateTime(_eintrag->datumBis) + "\n" + _eintrag->dienstart;
}

// ---------------------------------------------------------------- what the screen shows

std::string DienstEditSeiteState::kopfText() const { return _geladen ? _infoText : kPlatzhalter; }

std::string DienstEditSeiteState::entgeltText(std::size_t index) const {
  const daten::Entgelt& e = _entgelteListe.at(index);
  return e.gruppe.value_or("") + " | " + e.artDesDienstes.value_or("");
}

std::string DienstEditSeiteState::dienstBeginnText() const {
  return _dienstBeginn ? langesDatumMitZeit(*_dienstBeginn) : std::string();
}

std::string DienstEditSeiteState::dienstEndeText() const {
  return _dienstEnde ? langesDatumMitZeit(*_dienstEnde) : std::string();
}

// ---------------------------------------------------------------- actions

void DienstEditSeiteState::waehleGemeinde(std::int64_t nr) {
  _gemeindeNr = nr;
  _host.redraw();
}

void DienstEditSeiteState::waehleEntgelt(std::int64_t nr) {
  _entgeltNr = nr;
  _host.redraw();
}

void DienstEditSeiteState::setDienstBeginn(std::optional<std::int64_t> millis) {
  _dienstBeginn = millis;
  _host.redraw();
}

void DienstEditSeiteState::setDienstEnde(std::optional<std::int64_t> millis) {
  _dienstEnde = millis;
  _host.redraw();
}

void DienstEditSeiteState::setKmText(std::string text) {
  _kmText = std::move(text);
  _host.redraw();
}

void DienstEditSeiteState::setBemerkungText(std::string text) {
  _bemerkungText = std::move(text);
  _host.redraw();
}

void DienstEditSeiteState::zuruecksetzen() {
  _uebernimmGeladenes();
  _beginnValidator.reset();
  _endeValidator.reset();
  _host.redraw();
}

void DienstEditSeiteState::speichern() {
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  _host.redraw();
  if (_beginnValidator || _endeValidator) return;
  if (!_eintrag) {
    // Without a successful load nothing is known about the entry, not even that it is gone.
    _host.showSnackBar(_geladen ? kNichtMehrVorhanden
                                : "Der Diensteinsatz konnte nicht geladen werden und wurde "
                                  "nicht geändert.");
    return;
  }
  const std::int64_t von = *_dienstBeginn;
  const std::int64_t bis = *_dienstEnde;
  int geaendert = 0;
  try {
    daten::Dienst dienst;
    dienst.diensteId = _eintrag->diensteId;
    dienst.gemeindeId = _gemeindeNr;
    dienst.entgeltId = _entgeltNr;
    dienst.datumVon = von;
    dienst.datumBis = bis;
    dienst.stundenGenau = bis - von;
    dienst.km = _kmText;
    dienst.bemerkung = _bemerkungText;
    geaendert = _dienste.aendern(dienst);
  } catch (const std::exception& e) {
    // The screen stays open with what was typed.
    _host.showSnackBar("Der Diensteinsatz wurde nicht geändert. " + fehlerGrund(e));
    return;
  }
  if (geaendert == 0) {
    // Another running instance deleted the entry after this screen loaded it; closing now
    // would drop the edit without a word.
    _host.showSnackBar(kNichtMehrVorhanden);
    return;
  }
  _host.showSnackBar(kGeaendert);
  if (_host.isMounted()) _host.pop();
}

void DienstEditSeiteState::alsNeuenDienstUebernehmen() {
  if (!_eintrag) return;
  _host.popWithResult(_eintrag->diensteId);
}

}  // namespace orvel
