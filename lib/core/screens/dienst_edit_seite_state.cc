#include "screens/dienst_edit_seite_state.h"

#include <utility>

#include "daten/pflicht.h"
#include "screens/abrechnungs_marken.h"
#include "screens/fehler_grund.h"
#include "screens/freibetrag_hinweis.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

namespace {

constexpr const char* kNichtMehrVorhanden =
    "Der Diensteinsatz ist nicht mehr vorhanden und wurde nicht geändert.";

}  // namespace

DienstEditSeiteState::DienstEditSeiteState(ScreenHost& host, AppZustand& app,
                                           std::int64_t diensteId)
    : _host(host),
      _app(app),
      _gemeinden(app.database()),
      _entgelte(app.database()),
      _dienste(app.database()),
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
  _formular.waehleGemeinde(_eintrag->gemeindeId);
  _waehleEntgelt(_eintrag->entgeltId);
  _formular.setKmText(_eintrag->km);
  _formular.setBemerkungText(_eintrag->bemerkung);
  _formular.setDienstBeginn(_eintrag->datumVon);
  _formular.setDienstEnde(_eintrag->datumBis);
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
  return DienstFormular::entgeltText(_entgelteListe.at(index));
}

// ---------------------------------------------------------------- actions

void DienstEditSeiteState::waehleGemeinde(std::int64_t nr) {
  _formular.waehleGemeinde(nr);
  // The kilometres come from the employer until the person types their own.
  if (!_kmGetippt) {
    for (const daten::Gemeinde& g : _gemeindeListe) {
      if (g.gemeindeId == nr && g.km) _formular.setKmText(*g.km);
    }
  }
  _host.redraw();
}

void DienstEditSeiteState::_waehleEntgelt(std::int64_t nr) {
  _formular.waehleEntgelt(nr);
  std::optional<double> stunden;
  for (const daten::Entgelt& e : _entgelteListe) {
    if (e.entgeltId == nr) stunden = e.stundenFaktor;
  }
  _formular.setStundenVorgabe(stunden);
}

void DienstEditSeiteState::waehleEntgelt(std::int64_t nr) {
  _waehleEntgelt(nr);
  _host.redraw();
}

void DienstEditSeiteState::setDienstBeginn(std::optional<std::int64_t> millis) {
  _formular.setDienstBeginn(millis);
  _host.redraw();
}

void DienstEditSeiteState::setDienstEnde(std::optional<std::int64_t> millis) {
  _formular.setDienstEnde(millis);
  _host.redraw();
}

void DienstEditSeiteState::setKmText(std::string text) {
  _kmGetippt = true;
  _formular.setKmText(std::move(text));
  _host.redraw();
}

void DienstEditSeiteState::setBemerkungText(std::string text) {
  _formular.setBemerkungText(std::move(text));
  _host.redraw();
}

void DienstEditSeiteState::zuruecksetzen() {
  _kmGetippt = false;
  _uebernimmGeladenes();
  _formular.validatorenLoeschen();
  _host.redraw();
}

void DienstEditSeiteState::speichern() {
  const bool vollstaendig = _formular.pruefen();
  _host.redraw();
  if (!vollstaendig) return;
  if (!_eintrag) {
    // Without a successful load nothing is known about the entry, not even that it is gone.
    _host.showSnackBar(_geladen ? kNichtMehrVorhanden
                                : "Der Diensteinsatz konnte nicht geladen werden und wurde "
                                  "nicht geändert.");
    return;
  }
  daten::Dienst dienst = _formular.dienst(_formular.termin());
  dienst.diensteId = _eintrag->diensteId;
  int geaendert = 0;
  try {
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
  // A service moved into a year or made longer can take that year past a threshold of the
  // allowance as a new one can. The list this screen is opened from shows the current user's.
  const std::optional<std::int64_t> benutzer = _app.aktuelleBenutzerNr();
  const std::optional<std::string> hinweis =
      benutzer ? FreibetragHinweis(_app).nachDemSpeichern(*benutzer, {_formular.termin().von})
               : std::nullopt;
  // A service that went out in a statement changes that statement.
  const std::string abrechnung =
      AbrechnungsMarken::aenderungsHinweis(_app.database(), dienst.diensteId);
  std::string text = hinweis ? std::string(kGeaendert) + ". " + *hinweis : kGeaendert;
  if (!abrechnung.empty()) text += (hinweis ? "" : ".") + abrechnung;
  _host.showSnackBar(text);
  if (_host.isMounted()) _host.pop();
}

void DienstEditSeiteState::alsNeuenDienstUebernehmen() {
  if (!_eintrag) return;
  _host.popWithResult(_eintrag->diensteId);
}

}  // namespace orvel
