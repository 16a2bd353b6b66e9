#include "screens/benutzer/benutzer_add_seite_state.h"

#include <algorithm>

#include "screens/stammdaten/feld_pruefungen.h"
#include "util/datum_text.h"
#include "util/deutsche_zahlen.h"
#include "util/dezimal.h"
#include "util/zeit.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

std::string mitPunkten(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

std::string oderLeer(const std::optional<std::string>& wert) {
  return wert.value_or(std::string());
}

const StammdatenFormState::Texte kTexte{
    .ladeFehler = "Der Benutzer wurde nicht geladen. ",
    .speicherFehler = "Der Benutzer wurde nicht gespeichert. ",
};

}  // namespace

std::string BenutzerAddSeiteState::pruefungHilfe() {
  return std::string(
             "Für die Einordnung nach TV-L (Entgeltgruppe/Entwicklungsstufe) ist entscheidend "
             "ob ein kirchenmusikalischer Abschluss anerkannt ist.\nTV-L 4: Ohne "
             "kirchenmusikalisch anerkannter Prüfung\nTV-L 5: Mit D-Prüfung\nTV-L 8: Mit "
             "C-Prüfung\nTV-L 9: Mit A oder B-Prüfung\nWeitere Infos unter: ") +
         kPruefungHilfeAdresse;
}

BenutzerAddSeiteState::BenutzerAddSeiteState(ScreenHost& host, daten::Database& database,
                                             const Uhr& uhr, std::optional<std::int64_t> benutzerId)
    : StammdatenFormState(host, benutzerId, kTexte, static_cast<std::size_t>(BenutzerFeld::anzahl)),
      _repository(database),
      _verlauf(database) {
  const LocalDateTime jetzt = uhr.jetzt();
  _satzAb = convertRawDateZumDatumMitPunkt(jetzt.year * std::int64_t{10000} + jetzt.month * 100 +
                                           jetzt.day);
}

bool BenutzerAddSeiteState::satzGeaendert() const {
  if (!_editId() || !_hatteSatz) return false;
  const std::string& satz = text(BenutzerFeld::stundenSatz);
  const std::optional<double> neu = satz.empty() ? std::nullopt : parseDouble(mitPunkten(satz));
  if (!satz.empty() && !neu) return false;
  return neu != _geladenerSatz;
}

int BenutzerAddSeiteState::_aendern(std::int64_t) {
  std::optional<std::int64_t> ab;
  if (satzGeaendert()) ab = datumTextZuZahl(_satzAb);
  return _repository.aendern(_alsBenutzer(), ab);
}

void BenutzerAddSeiteState::_setzeAuswahl(const std::optional<std::string>& pruefung) {
  // A stored text that the list does not offer cannot be shown as chosen; the hint asks for
  // a choice instead.
  if (pruefung && std::find(abcdItems.begin(), abcdItems.end(), *pruefung) != abcdItems.end()) {
    _pruefungAuswahl = pruefung;
  } else {
    _pruefungAuswahl.reset();
  }
}

void BenutzerAddSeiteState::_vorDemLaden() {
  // A new user starts without an exam; an edited one shows its own once loaded.
  if (!_editId()) _setzeAuswahl(abcdItems.front());
}

void BenutzerAddSeiteState::waehlePruefung(const std::string& pruefung) {
  if (std::find(abcdItems.begin(), abcdItems.end(), pruefung) == abcdItems.end()) return;
  _pruefungAuswahl = pruefung;
  _host.redraw();
}

void BenutzerAddSeiteState::setOrganist(bool wert) {
  _organist = wert;
  _markiereResetStand();
  _host.redraw();
}

void BenutzerAddSeiteState::setChorleiter(bool wert) {
  _chorleiter = wert;
  _markiereResetStand();
  _host.redraw();
}

std::optional<std::string> BenutzerAddSeiteState::_laden(std::int64_t id) {
  const std::optional<daten::Benutzer> geladen = _repository.mitNr(id);
  if (!geladen) return std::nullopt;
  const daten::Benutzer& b = *geladen;
  const auto ganzzahlText = [](std::optional<std::int64_t> wert) {
    return wert ? std::to_string(*wert) : std::string();
  };
  std::array<std::string, _nr(BenutzerFeld::anzahl)> texte{
      oderLeer(b.name),
      oderLeer(b.vorname),
      oderLeer(b.nachname),
      oderLeer(b.strasse),
      oderLeer(b.ort),
      convertRawDateZumDatumMitPunkt(b.pruefungsjahr),
      convertRawDateZumDatumMitPunkt(b.berufstart),
      oderLeer(b.telefon),
      oderLeer(b.email),
      b.stundenSatz ? kuerzesteDezimalMitKomma(*b.stundenSatz) : std::string(),
      ganzzahlText(b.stufe),
      oderLeer(b.bemerkung),
  };
  for (std::size_t i = 0; i < texte.size(); ++i) _setText(i, std::move(texte[i]));
  _setzeAuswahl(b.pruefung);
  _sonstiges = oderLeer(b.sonstiges);
  _geladenerSatz = b.stundenSatz;
  _hatteSatz = b.stundenSatz.has_value();
  for (const daten::SatzAb& eintrag : _verlauf.verlauf(id)) {
    if (eintrag.satz) _hatteSatz = true;
  }
  _chorleiter = b.chorleiter.value_or(0) != 0;
  _organist = b.organist.value_or(0) != 0;
  // Loading redraws the screen, so the loaded values become the reset texts.
  _markiereResetStand();
  return oderLeer(b.name);
}

bool BenutzerAddSeiteState::_pruefen() {
  bool gueltig = true;
  const auto pruefe = [&](BenutzerFeld feld, std::optional<std::string> fehler) {
    if (fehler) gueltig = false;
    _setFehler(_nr(feld), std::move(fehler));
  };
  const auto nichtLeer = [&](BenutzerFeld feld, const char* meldung) {
    pruefe(feld, text(feld).empty() ? std::optional<std::string>(meldung) : std::nullopt);
  };
  nichtLeer(BenutzerFeld::name, kFehlerBenutzername);
  nichtLeer(BenutzerFeld::vorname, kFehlerVorname);
  nichtLeer(BenutzerFeld::nachname, kFehlerNachname);

  _pruefungFehler.reset();
  if (!_pruefungAuswahl) {
    _pruefungFehler = kFehlerPruefung;
    gueltig = false;
  }

  pruefe(BenutzerFeld::pruefungsjahr,
         pruefeDatumsfeld(text(BenutzerFeld::pruefungsjahr), kFehlerPruefungsdatum));
  pruefe(BenutzerFeld::berufstart,
         pruefeDatumsfeld(text(BenutzerFeld::berufstart), kFehlerBerufsbeginn));
  pruefe(BenutzerFeld::email, pruefeEmailfeld(text(BenutzerFeld::email)));

  const std::string& satz = text(BenutzerFeld::stundenSatz);
  if (!satz.empty()) {
    std::string mitPunkt = mitPunkten(satz);
    if (!parseDouble(mitPunkt)) {
      pruefe(BenutzerFeld::stundenSatz, std::string(kFehlerStundensatz));
    } else {
      // The field shows the accepted rate with points from now on; rewriting it redraws the
      // screen, which marks the reset texts anew.
      _setText(_nr(BenutzerFeld::stundenSatz), std::move(mitPunkt));
      _markiereResetStand();
    }
  }

  _satzAbFehler.reset();
  if (satzGeaendert() && (!istGueltigesDatumsfeld(_satzAb) || _satzAb.empty())) {
    _satzAbFehler = kFehlerSatzAb;
    gueltig = false;
  }

  const std::string& stufe = text(BenutzerFeld::stufe);
  if (!stufe.empty() && !parseInt64(stufe)) pruefe(BenutzerFeld::stufe, std::string(kFehlerStufe));
  return gueltig;
}

void BenutzerAddSeiteState::_nachDemPruefen() { _pruefung = *_pruefungAuswahl; }

daten::Benutzer BenutzerAddSeiteState::_alsBenutzer() const {
  const std::string& stufe = text(BenutzerFeld::stufe);
  const std::string& satz = text(BenutzerFeld::stundenSatz);
  daten::Benutzer b;
  b.benutzerId = _editId().value_or(0);
  b.name = text(BenutzerFeld::name);
  b.vorname = text(BenutzerFeld::vorname);
  b.nachname = text(BenutzerFeld::nachname);
  b.strasse = text(BenutzerFeld::strasse);
  b.ort = text(BenutzerFeld::ort);
  b.chorleiter = _chorleiter ? 1 : 0;
  b.organist = _organist ? 1 : 0;
  b.pruefung = _pruefung;
  b.stufe = stufe.empty() ? std::nullopt : parseInt64(stufe);
  b.stundenSatz = satz.empty() ? std::nullopt : parseDouble(satz);
  b.pruefungsjahr = datumTextZuZahl(text(BenutzerFeld::pruefungsjahr));
  b.berufstart = datumTextZuZahl(text(BenutzerFeld::berufstart));
  b.telefon = text(BenutzerFeld::telefon);
  b.email = text(BenutzerFeld::email);
  b.bemerkung = text(BenutzerFeld::bemerkung);
  b.sonstiges = _sonstiges;
  return b;
}

void BenutzerAddSeiteState::_resetStandHerstellen() {
  _pruefungAuswahl = _resetPruefungAuswahl;
  _pruefungFehler.reset();
}

}  // namespace orvel
