/*
 * Runs the form for recording new services: it loads users, employers and pay rates, keeps a
 * selection, saves one service or a whole series, and carries out the drawer entries. Saving does
 * not update the count itself; the database announces the commit and _datenGeaendert reloads what
 * it touched. The current user lives in the shared AppZustand, while employer, pay rate, times and
 * texts live in _formular. Each load reads into locals and takes them over only once the whole
 * read has succeeded, so a failure leaves the previous state standing next to a message.
 */
#include "screens/alle_dienste_seite_state.h"

#include <utility>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/pflicht.h"
#include "screens/abrechnungen_seite_state.h"
#include "screens/app_texte.h"
#include "screens/entgelttabelle/add_entgellt_list.h"
#include "screens/fehler_grund.h"
#include "screens/freibetrag_hinweis.h"
#include "util/deutsche_datumsformate.h"
#include "util/zeit.h"

namespace orvel {

namespace {

// The fallback selection when no row is marked as default. An empty list gives no number, which
// leaves nothing selected and so hides the entry fields.
std::optional<std::int64_t> ersteNr(const std::vector<daten::Benutzer>& liste) {
  if (liste.empty()) return std::nullopt;
  return liste.front().benutzerId;
}
std::optional<std::int64_t> ersteNr(const std::vector<daten::Gemeinde>& liste) {
  if (liste.empty()) return std::nullopt;
  return liste.front().gemeindeId;
}
std::optional<std::int64_t> ersteNr(const std::vector<daten::Entgelt>& liste) {
  if (liste.empty()) return std::nullopt;
  return liste.front().entgeltId;
}

}  // namespace

AlleDiensteSeiteState::AlleDiensteSeiteState(ScreenHost& host, AppZustand& app)
    : AlleDiensteSeiteState(host, app, true) {}

// Loads the three lists like the other constructor and looks up the newest service too; only the
// count is left to ersteZaehlung.
AlleDiensteSeiteState::AlleDiensteSeiteState(ScreenHost& host, AppZustand& app, SpaeterZaehlen)
    : AlleDiensteSeiteState(host, app, false) {}

// _gezaehlt has to be set before _initDatabase runs, because the user load inside it ends in
// _updateDiensteList, which reads the flag to decide whether to count.
AlleDiensteSeiteState::AlleDiensteSeiteState(ScreenHost& host, AppZustand& app, bool gezaehlt)
    : _host(host),
      _app(app),
      _benutzer(app.database()),
      _gemeinden(app.database()),
      _entgelte(app.database()),
      _dienste(app.database()),
      _gezaehlt(gezaehlt) {
  _initDatabase();
  _aenderungen = app.database().changes().subscribe(
      [this](const daten::Change& aenderung) { _datenGeaendert(aenderung); });
}

void AlleDiensteSeiteState::ersteZaehlung() {
  if (_gezaehlt) return;
  // Set before the call, since _updateDiensteList leaves the count out while this is false. Later
  // calls of ersteZaehlung do nothing; from here on each announced change of the services counts
  // by itself.
  _gezaehlt = true;
  _updateDiensteList();
}

void AlleDiensteSeiteState::erinnerungZeigen() {
  if (!_app.erinnerungZeigen()) return;
  std::optional<std::string> text;
  try {
    text = AbrechnungenSeiteState::erinnerungText(
        daten::AbrechnungRepository(_app.database()).alle(), tagesAnfang(_app.uhr().jetztMs()));
  } catch (const std::exception&) {
    // The list says it when it is opened.
  }
  if (!text) return;
  // The message's button may be pressed when this state no longer exists, so the action captures
  // the host and not this. The host object itself must still be there to answer isMounted.
  ScreenHost* host = &_host;
  _host.showSnackBarWithAction(*text, {kErinnerungAnzeigen, [host] {
                                         if (host->isMounted()) host->push(routen::kAbrechnungen);
                                       }});
}

// ---------------------------------------------------------------- loading

void AlleDiensteSeiteState::_initDatabase() {
  // The reset that follows the three loads in the original order runs before any of them has
  // delivered, so it works on the previous lists; each load then sets its own selection, and
  // the employer load fills the km and remark fields again. Running it first gives that end.
  resetAll();
  // Each load catches its own errors, so one that fails shows its message and the others still
  // run. The user load also brings the count up to date.
  _updateBenutzerList();
  _updateGemeindeList();
  _updateEntgelteList();
}

void AlleDiensteSeiteState::_datenGeaendert(const daten::Change& aenderung) {
  // A changed pay-rate list (or a restore) loads everything and resets the form; a changed
  // user or employer list reselects its default, as the lists do after their own load. One
  // commit is one load of each list it touched, and the services are counted once.
  if (aenderung.touches(daten::Table::EntgeltTabelle)) {
    // This covers all three lists and, through the user load, the count, so going on to the checks
    // below would only repeat the work.
    _initDatabase();
    return;
  }
  if (aenderung.touches(daten::Table::Gemeinde)) _updateGemeindeList();
  if (aenderung.touches(daten::Table::Benutzer)) {
    // Recounts for the user it selects.
    _updateBenutzerList();
  } else if (aenderung.touches(daten::Table::Dienste)) {
    _updateDiensteList();
  }
}

// Selects the marked default user, or the first row if none is marked. With several marks the last
// one wins: rows 3, 5 and 8 with 5 and 8 marked give 8, and with no marks give 3. A choice made by
// hand is replaced as well.
void AlleDiensteSeiteState::_updateBenutzerList() {
  std::vector<daten::Benutzer> liste;
  std::optional<std::int64_t> defaultNr;
  try {
    liste = _benutzer.alle();
    for (const daten::Benutzer& b : liste) {
      // Only text is accepted in the name columns; a row without them is a broken row.
      daten::pflicht(b.name, "name");
      if (daten::pflicht(b.benutzerDefault, "benutzer_default") == 1) defaultNr = b.benutzerId;
      daten::pflicht(b.vorname, "vorname");
      daten::pflicht(b.nachname, "nachname");
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Benutzer wurden nicht geladen.", e);
    return;
  }
  // Nothing was assigned before this point, so an exception from a single row leaves list, default
  // and current user as they were.
  _benutzerListe = std::move(liste);
  _defaultBenutzerNr = defaultNr;
  // An empty list passes on no number, which clears the app's current user.
  _app.setAktuelleBenutzerNr(_defaultBenutzerNr ? _defaultBenutzerNr : ersteNr(_benutzerListe));
  _host.redraw();
  // The count and the newest service belong to the current user, so they are read only after the
  // selection above is in place.
  _updateDiensteList();
}

// Selects the default employer, else the first active one, and puts that employer's kilometres and
// remark into the form. Both candidates are collected in one pass, because only at its end is it
// known whether a default exists.
void AlleDiensteSeiteState::_updateGemeindeList() {
  std::vector<daten::Gemeinde> liste;
  std::optional<std::int64_t> defaultNr;
  std::optional<std::string> defaultKm;
  std::optional<std::string> defaultBemerkung;
  std::string ersterKm;
  std::string ersteBemerkung;
  try {
    liste = _gemeinden.alle();
    // An employer no longer played for is not offered for new services.
    std::erase_if(liste, [](const daten::Gemeinde& g) { return !g.aktiv(); });
    // Inactive employers are already gone here, so a default mark on one of them has no effect,
    // and a value it lacks does not reject the list.
    bool erste = true;
    for (const daten::Gemeinde& g : liste) {
      daten::pflicht(g.name, "name");
      const bool istDefault = daten::pflicht(g.gemeindedefault, "gemeindedefault") == 1;
      daten::pflicht(g.ort, "ort");
      const std::string& km = daten::pflicht(g.km, "km");
      // The remark is required only of a row whose text may be used, a marked one or the first;
      // the other rows may do without. If several rows are marked, number, kilometres and remark
      // all come from the last of them.
      if (istDefault) {
        defaultNr = g.gemeindeId;
        defaultKm = km;
        defaultBemerkung = daten::pflicht(g.bemerkung, "bemerkung");
      }
      if (erste) {
        ersterKm = km;
        ersteBemerkung = daten::pflicht(g.bemerkung, "bemerkung");
        erste = false;
      }
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Dienstgeber wurden nicht geladen.", e);
    return;
  }
  _gemeindeListe = std::move(liste);
  _defaultGemeindeNr = defaultNr;
  // defaultKm and defaultBemerkung are filled together with the number, so both hold a value
  // whenever this branch runs.
  if (_defaultGemeindeNr) {
    _formular.waehleGemeinde(_defaultGemeindeNr);
    _formular.setKmText(*defaultKm);
    _formular.setBemerkungText(*defaultBemerkung);
  } else if (!_gemeindeListe.empty()) {
    _formular.waehleGemeinde(_gemeindeListe.front().gemeindeId);
    _formular.setKmText(ersterKm);
    _formular.setBemerkungText(ersteBemerkung);
  } else {
    // Without employers the two fields keep what they hold.
    _formular.waehleGemeinde(std::nullopt);
  }
  // resetAll puts this text back after a save. It is read from the form rather than from the list,
  // so that it also has a value when there are no employers.
  _kmVorgabe = _formular.kmText();
  _host.redraw();
}

void AlleDiensteSeiteState::_updateEntgelteList() {
  std::vector<daten::Entgelt> liste;
  std::optional<std::int64_t> defaultNr;
  try {
    liste = _entgelte.alle();
    for (const daten::Entgelt& e : liste) {
      daten::pflicht(e.gruppe, "gruppe");
      daten::pflicht(e.artDesDienstes, "artDesDienstes");
      if (daten::pflicht(e.entgeltDefault, "entgeltDefault") == 1) defaultNr = e.entgeltId;
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Vergütungstabelle wurde nicht geladen.", e);
    return;
  }
  _entgelteListe = std::move(liste);
  _defaultEntgeltNr = defaultNr;
  // The new list must be in place first, since _waehleEntgelt looks up the hours in
  // _entgelteListe.
  _waehleEntgelt(_defaultEntgeltNr ? _defaultEntgeltNr : ersteNr(_entgelteListe));
  _host.redraw();
}

// Sets the item together with its hours, so that the two cannot drift apart in the form. If there
// is no number, or the list does not contain it, the default hours are cleared instead of keeping
// those of the item chosen before.
void AlleDiensteSeiteState::_waehleEntgelt(std::optional<std::int64_t> nr) {
  _formular.waehleEntgelt(nr);
  std::optional<double> stunden;
  for (const daten::Entgelt& e : _entgelteListe) {
    if (nr && e.entgeltId == *nr) stunden = e.stundenFaktor;
  }
  _formular.setStundenVorgabe(stunden);
}

// Brings the count and the newest service up to date for the current user. Without a user both are
// emptied; after a failed query both keep their former values, so they still belong together.
void AlleDiensteSeiteState::_updateDiensteList() {
  std::int64_t anzahl = 0;
  std::optional<std::int64_t> letzter;
  // Without a current user nothing can match, so there is nothing to ask the database.
  if (_app.aktuelleBenutzerNr()) {
    try {
      // The newest service is one step of the index; only the count waits for the first frame.
      letzter = _dienste.letzterFuerBenutzer(*_app.aktuelleBenutzerNr());
      // No newest service means that there are none at all, so the count stays 0 without a second
      // query.
      if (_gezaehlt && letzter) anzahl = _dienste.anzahlFuerBenutzer(*_app.aktuelleBenutzerNr());
    } catch (const std::exception& e) {
      _meldeFehler("Die Diensteinsätze wurden nicht gezählt.", e);
      return;
    }
  }
  _anzahlDienste = anzahl;
  _letzterDienstNr = letzter;
  _host.redraw();
}

void AlleDiensteSeiteState::_meldeFehler(const std::string& was, const std::exception& e) {
  _host.showSnackBar(was + " " + fehlerGrund(e));
}

// ---------------------------------------------------------------- what the screen shows

std::optional<std::int64_t> AlleDiensteSeiteState::benutzerNr() const {
  return _app.aktuelleBenutzerNr();
}

std::string AlleDiensteSeiteState::benutzerZaehler() const {
  return "∑ " + std::to_string(_benutzerListe.size()) + " Benutzer";
}

std::string AlleDiensteSeiteState::gemeindeZaehler() const {
  return "∑ " + std::to_string(_gemeindeListe.size()) + " Dienstgeber";
}

std::string AlleDiensteSeiteState::entgelteZaehler() const {
  return "∑ " + std::to_string(_entgelteListe.size()) + " Pauschalvergütung";
}

// Marks the default user, not the selected one. An index past the end answers false.
bool AlleDiensteSeiteState::benutzerIstGruen(std::size_t index) const {
  return index < _benutzerListe.size() && _benutzerListe[index].benutzerDefault == 1;
}

bool AlleDiensteSeiteState::gemeindeIstBlau(std::size_t index) const {
  return index < _gemeindeListe.size() && _gemeindeListe[index].gemeindedefault == 1;
}

// Unlike the two colour queries above, this throws std::out_of_range for an index past the end, so
// the caller has to stay below the list's size.
std::string AlleDiensteSeiteState::entgeltText(std::size_t index) const {
  return DienstFormular::entgeltText(_entgelteListe.at(index));
}

// No text means that the selection is fine. Otherwise the message depends on whether there is
// something to choose from or a user has to be created first; the two validators below work the
// same way.
std::optional<std::string> AlleDiensteSeiteState::benutzerValidator() const {
  if (_app.aktuelleBenutzerNr()) return std::nullopt;
  return _benutzerListe.empty() ? kKeinBenutzerAngelegt : kBenutzerAuswaehlen;
}

std::optional<std::string> AlleDiensteSeiteState::gemeindeValidator() const {
  if (_formular.gemeindeNr()) return std::nullopt;
  return _gemeindeListe.empty() ? kKeineGemeindeAngelegt : kGemeindeAuswaehlen;
}

std::optional<std::string> AlleDiensteSeiteState::entgeltValidator() const {
  if (_formular.entgeltNr()) return std::nullopt;
  return _entgelteListe.empty() ? kKeineVerguetungDefiniert : kKeineVerguetungAusgewaehlt;
}

bool AlleDiensteSeiteState::zeigeBenutzerHinzufuegen() const { return !_app.aktuelleBenutzerNr(); }

bool AlleDiensteSeiteState::zeigeGemeindeHinzufuegen() const { return !_formular.gemeindeNr(); }

bool AlleDiensteSeiteState::zeigeEntgeltZufuegen() const { return !_formular.entgeltNr(); }

bool AlleDiensteSeiteState::zeigeHilfeText() const { return !zeigeErfassung(); }

// The one condition behind the entry fields, the help text, taking over the last service and
// saving: user, employer and pay rate must all be chosen.
bool AlleDiensteSeiteState::zeigeErfassung() const {
  return _app.aktuelleBenutzerNr() && _formular.gemeindeNr() && _formular.entgeltNr();
}

bool AlleDiensteSeiteState::zeigeLetztenDienstUebernehmen() const {
  return zeigeErfassung() && _letzterDienstNr.has_value();
}

std::string AlleDiensteSeiteState::gespeichertText(std::size_t anzahl) {
  if (anzahl == 1) return kGespeichert;
  return std::to_string(anzahl) + " Diensteinsätze wurden gespeichert";
}

// Before the first count the text carries no number, so that a 0 not yet counted is not shown as a
// result. After it, 1 gives "1 Diensteinsatz verwalten." and 0 or 12 take the plural.
std::string AlleDiensteSeiteState::diensteButtonText() const {
  if (!_gezaehlt) return "Diensteinsätze verwalten.";
  return std::to_string(_anzahlDienste) +
         (_anzahlDienste == 1 ? " Diensteinsatz verwalten." : " Diensteinsätze verwalten.");
}

// ---------------------------------------------------------------- form actions

void AlleDiensteSeiteState::waehleBenutzer(std::int64_t nr) {
  _app.setAktuelleBenutzerNr(nr);
  _host.redraw();
  // Choosing a user writes nothing to the database, so no announcement would start this count.
  _updateDiensteList();
}

void AlleDiensteSeiteState::waehleGemeinde(std::int64_t nr) {
  _formular.waehleGemeinde(nr);
  // The kilometres come from the employer until the person types their own.
  if (!_kmGetippt) {
    for (const daten::Gemeinde& g : _gemeindeListe) {
      // An employer without kilometres leaves the text of the one chosen before.
      if (g.gemeindeId == nr && g.km) _formular.setKmText(*g.km);
    }
  }
  _host.redraw();
}

void AlleDiensteSeiteState::waehleEntgelt(std::int64_t nr) {
  _waehleEntgelt(nr);
  _host.redraw();
}

void AlleDiensteSeiteState::setDienstBeginn(std::optional<std::int64_t> millis) {
  _formular.setDienstBeginn(millis);
  _host.redraw();
}

void AlleDiensteSeiteState::setDienstEnde(std::optional<std::int64_t> millis) {
  _formular.setDienstEnde(millis);
  _host.redraw();
}

void AlleDiensteSeiteState::setKmText(std::string text) {
  // Stays set until resetAll and keeps waehleGemeinde from overwriting the text. An emptied field
  // counts as typed too.
  _kmGetippt = true;
  _formular.setKmText(std::move(text));
  _host.redraw();
}

void AlleDiensteSeiteState::setBemerkungText(std::string text) {
  _formular.setBemerkungText(std::move(text));
  _host.redraw();
}

void AlleDiensteSeiteState::setWiederholung(Wiederholung wiederholung) {
  _wiederholung = wiederholung;
  // The message was about the previous choice of repetition and would be misleading under the new
  // one.
  _wiederholungValidator.reset();
  _host.redraw();
}

void AlleDiensteSeiteState::setWiederholenBis(std::optional<std::int64_t> millis) {
  _wiederholenBis = millis;
  _host.redraw();
}

// Fills the form from a stored service, with its times passed through DienstSerie::aufTag and the
// app's clock. Everything that can fail comes first, so the form is still untouched when a message
// about a failed or missing service appears. The current user is not changed.
void AlleDiensteSeiteState::uebernimmDienst(std::int64_t diensteId) {
  std::optional<daten::Dienst> dienst;
  DienstTermin termin;
  try {
    dienst = _dienste.dienstMitNr(diensteId);
    if (dienst && dienst->datumVon && dienst->datumBis) {
      termin = DienstSerie::aufTag({*dienst->datumVon, *dienst->datumBis}, _app.uhr().jetzt());
    }
  } catch (const std::exception& e) {
    _meldeFehler("Der Diensteinsatz wurde nicht übernommen.", e);
    _host.redraw();
    return;
  }
  // A service without a begin or an end is treated like a deleted one, as there are no times to
  // carry over.
  if (!dienst || !dienst->datumVon || !dienst->datumBis) {
    _host.showSnackBar(kNichtMehrVorhanden);
    _host.redraw();
    return;
  }
  // Only what the selection lists offer can be chosen; anything else keeps the form's choice.
  for (const daten::Gemeinde& g : _gemeindeListe) {
    if (g.gemeindeId == dienst->gemeindeId) _formular.waehleGemeinde(g.gemeindeId);
  }
  for (const daten::Entgelt& e : _entgelteListe) {
    if (e.entgeltId == dienst->entgeltId) _waehleEntgelt(e.entgeltId);
  }
  // A service stored without kilometres empties the field; the employer's value does not step in.
  _formular.setKmText(dienst->km.value_or(""));
  // The service's own kilometres, as if typed.
  _kmGetippt = true;
  _formular.setBemerkungText(dienst->bemerkung.value_or(""));
  _formular.setDienstBeginn(termin.von);
  _formular.setDienstEnde(termin.bis);
  // Messages from an earlier check referred to the contents just replaced.
  _formular.validatorenLoeschen();
  _wiederholungValidator.reset();
  _host.showSnackBar(kUebernommen);
  _host.redraw();
}

void AlleDiensteSeiteState::letztenDienstUebernehmen() {
  if (!zeigeLetztenDienstUebernehmen()) return;
  // The check above includes that _letzterDienstNr holds a value, so it can be dereferenced here.
  uebernimmDienst(*_letzterDienstNr);
}

// Checks the form, then writes either one service or a series, and resets only after a successful
// write. The reset has to come last, because both write paths read the services from the form.
void AlleDiensteSeiteState::speichern() {
  // The date-time fields exist only while user, employer and item are chosen; otherwise the
  // selection lists' own messages already stand under them.
  if (!zeigeErfassung()) {
    _host.redraw();
    return;
  }
  const bool vollstaendig = _formular.pruefen();
  _wiederholungValidator.reset();
  // Redrawn before the return below, so that the result of the check shows even when nothing is
  // saved.
  _host.redraw();
  if (!vollstaendig) return;

  if (_wiederholung != Wiederholung::einmalig) {
    DienstSerie::Ergebnis serie;
    try {
      serie = DienstSerie::termine(_formular.termin(), _wiederholung, _wiederholenBis);
    } catch (const std::exception& e) {
      _meldeFehler("Die Diensteinsätze wurden nicht gespeichert.", e);
      return;
    }
    // A series that cannot be built is reported at the repetition field and not as a snack bar
    // message; nothing has been written yet.
    if (serie.fehler) {
      _wiederholungValidator = serie.fehler;
      _host.redraw();
      return;
    }
    // The count follows from the write's announcement.
    if (!_addSerie(serie.termine)) return;
    resetAll();
    return;
  }

  // A failed insert keeps the form as typed, so that nothing is lost.
  if (!_addRecord()) return;
  resetAll();
}

// Builds one service per appointment, all with the same form contents and differing only in their
// times, and hands them to the repository in a single call. The form does not know the user, so
// the number is added here.
bool AlleDiensteSeiteState::_addSerie(const std::vector<DienstTermin>& termine) {
  std::vector<daten::Dienst> dienste;
  dienste.reserve(termine.size());
  for (const DienstTermin& t : termine) {
    daten::Dienst dienst = _formular.dienst(t);
    dienst.benutzerId = _app.aktuelleBenutzerNr();
    dienste.push_back(std::move(dienst));
  }
  try {
    _dienste.alleEinfuegen(dienste);
  } catch (const std::exception& e) {
    // All or nothing: the form stays as it was, ready to try again.
    _meldeFehler("Die Diensteinsätze wurden nicht gespeichert.", e);
    return false;
  }
  // The allowance hint needs the begin of every stored service, since a series can reach over many
  // days.
  std::vector<std::int64_t> beginne;
  for (const DienstTermin& t : termine) beginne.push_back(t.von);
  _zeigeGespeichert(gespeichertText(dienste.size()), beginne);
  return true;
}

bool AlleDiensteSeiteState::_addRecord() {
  daten::Dienst dienst = _formular.dienst(_formular.termin());
  dienst.benutzerId = _app.aktuelleBenutzerNr();
  try {
    _dienste.einfuegen(dienst);
  } catch (const std::exception& e) {
    _meldeFehler("Der Diensteinsatz wurde nicht gespeichert.", e);
    return false;
  }
  // The form still holds the saved begin: the announcement of a change to the services alone leads
  // to a recount and leaves the form as it is, and resetAll runs only after this method returns.
  _zeigeGespeichert(kGespeichert, {_formular.termin().von});
  return true;
}

// Joins the confirmation and a possible allowance hint into one message, so that the second does
// not have to compete with the first. The services are already stored at this point.
void AlleDiensteSeiteState::_zeigeGespeichert(const std::string& text,
                                              const std::vector<std::int64_t>& beginne) {
  const std::optional<std::int64_t> benutzer = _app.aktuelleBenutzerNr();
  const std::optional<std::string> hinweis =
      benutzer ? FreibetragHinweis(_app).nachDemSpeichern(*benutzer, beginne) : std::nullopt;
  _host.showSnackBar(hinweis ? text + ". " + *hinweis : text);
}

// Puts the form back to its defaults, but does nothing at all while one of the three lists is
// empty; typed text then stays. That is also why the call in the constructor, before the first
// load, has no effect.
void AlleDiensteSeiteState::resetAll() {
  if (_benutzerListe.empty() || _gemeindeListe.empty() || _entgelteListe.empty()) return;
  const std::optional<std::int64_t> vorher = _app.aktuelleBenutzerNr();
  _app.setAktuelleBenutzerNr(_defaultBenutzerNr ? _defaultBenutzerNr : ersteNr(_benutzerListe));
  _formular.waehleGemeinde(_defaultGemeindeNr ? _defaultGemeindeNr : ersteNr(_gemeindeListe));
  _waehleEntgelt(_defaultEntgeltNr ? _defaultEntgeltNr : ersteNr(_entgelteListe));
  _formular.zeitenLeeren();
  // Fits the employer selected above, as both come from the last employer load. The remark further
  // down is emptied instead of going back to the employer's text.
  _formular.setKmText(_kmVorgabe);
  _kmGetippt = false;
  _formular.setBemerkungText("");
  _formular.validatorenLoeschen();
  _wiederholung = Wiederholung::einmalig;
  _wiederholenBis.reset();
  _wiederholungValidator.reset();
  // Goes up only for a reset that was carried out, not for one that returned early.
  ++_zurueckgesetzt;
  _host.redraw();
  // The stored services reach the count through the announcements; only another user needs
  // counting again.
  if (_app.aktuelleBenutzerNr() != vorher) _updateDiensteList();
}

void AlleDiensteSeiteState::benutzerHinzufuegen() { _host.push(routen::kAddBenutzer); }

void AlleDiensteSeiteState::gemeindeHinzufuegen() {
  _host.push(routen::kAddGemeinde, [this] { _host.popAndPush(routen::kHome); });
}

void AlleDiensteSeiteState::entgeltZufuegen() {
  _host.push(routen::kAddEntgelttabelle, [this] { _host.popAndPush(routen::kHome); });
}

void AlleDiensteSeiteState::importieren() {
  // The list is written all or nothing; what it wrote reaches the screen through the
  // announcement.
  try {
    // The write touches the pay-rate table, so its announcement leads to _initDatabase, which
    // loads all three lists again and selects their defaults.
    addEntgelltList(_entgelte);
  } catch (const std::exception& e) {
    _meldeFehler("Die Vergütungstabelle wurde nicht importiert.", e);
  }
}

void AlleDiensteSeiteState::diensteVerwalten() {
  // The list closes with a service's number when one is to be taken over, and without one
  // otherwise. If that service has been deleted by then, uebernimmDienst says so.
  _host.pushForResult(routen::kAlleDiensteList, [this](std::optional<std::int64_t> uebernehmen) {
    if (uebernehmen) {
      uebernimmDienst(*uebernehmen);
    } else {
      _host.redraw();
    }
  });
}

// ---------------------------------------------------------------- drawers

void AlleDiensteSeiteState::oeffneLinkenDrawer() {
  _linkerDrawerOffen = true;
  // At most one drawer is open, so opening either side closes the other.
  _rechterDrawerOffen = false;
  _host.redraw();
}

void AlleDiensteSeiteState::oeffneRechtenDrawer() {
  _rechterDrawerOffen = true;
  _linkerDrawerOffen = false;
  _host.redraw();
}

void AlleDiensteSeiteState::schliesseDrawer() {
  _linkerDrawerOffen = false;
  _rechterDrawerOffen = false;
  _host.redraw();
}

// An index outside the table or an inactive entry is ignored: neither the highlight nor the drawer
// changes.
void AlleDiensteSeiteState::waehleLinkenEintrag(int index) {
  if (index < 0 || index >= static_cast<int>(kLinkeEintraege.size())) return;
  const DrawerEintrag& eintrag = kLinkeEintraege[static_cast<std::size_t>(index)];
  if (!eintrag.aktiv) return;
  _menuIndexLinks = index;
  _host.redraw();
  // The drawer is closed before the action runs, so that a page opened by it does not leave an
  // open drawer behind on this screen.
  if (!eintrag.bleibtOffen) {
    _linkerDrawerOffen = false;
    _host.redraw();
  }
  _fuehreAus(eintrag);
}

// Works like waehleLinkenEintrag, with its own table, highlight and drawer flag.
void AlleDiensteSeiteState::waehleRechtenEintrag(int index) {
  if (index < 0 || index >= static_cast<int>(kRechteEintraege.size())) return;
  const DrawerEintrag& eintrag = kRechteEintraege[static_cast<std::size_t>(index)];
  if (!eintrag.aktiv) return;
  _menuIndexRechts = index;
  _host.redraw();
  if (!eintrag.bleibtOffen) {
    _rechterDrawerOffen = false;
    _host.redraw();
  }
  _fuehreAus(eintrag);
}

// Entries with the action seite or exportSeite must have a route in their table, because it is
// dereferenced here without asking. The other actions do not read it.
void AlleDiensteSeiteState::_fuehreAus(const DrawerEintrag& eintrag) {
  switch (eintrag.aktion) {
    case DrawerAktion::seite:
      _oeffne(*eintrag.route);
      break;
    case DrawerAktion::exportSeite:
      // An export is made for the current user, so without one a message takes the place of the
      // page.
      if (!_app.aktuelleBenutzerNr()) {
        _host.showSnackBar(kKeineExportDaten);
      } else {
        _oeffne(*eintrag.route);
      }
      break;
    case DrawerAktion::sicherungErstellen:
      _sicherung.erstellen();
      break;
    case DrawerAktion::sicherungWiederherstellen:
      _sicherung.wiederherstellenAuswaehlen();
      break;
    case DrawerAktion::hellDunkel:
      // A returned text is the error to show; an empty result means that the switch worked.
      if (auto fehler = _app.einstellungen().hellDunkelUmschalten()) _host.showSnackBar(*fehler);
      break;
    case DrawerAktion::hilfe:
      _host.showHelp();
      break;
  }
}

void AlleDiensteSeiteState::_oeffne(Route route) { _host.push(route); }

void AlleDiensteSeiteState::oeffneJahresUebersicht() { _oeffne(routen::kGotoJahresUebersicht); }

}  // namespace orvel
