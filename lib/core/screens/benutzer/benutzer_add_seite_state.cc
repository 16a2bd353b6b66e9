#include "screens/benutzer/benutzer_add_seite_state.h"

#include <algorithm>

#include "screens/stammdaten/feld_pruefungen.h"
#include "screens/stammdaten/text_oder_leer.h"
#include "util/datum_text.h"
#include "util/dezimal.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

std::string mitPunkten(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

template <typename T>
db::Value alsWert(const std::optional<T>& wert) {
  if (!wert) return std::monostate{};
  return *wert;
}

const StammdatenForm kForm{
    .editNr = &editBenutzerNr,
    .ladeAbfrage = holeBenutzerMitNr,
    .insertAnweisung =
        "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort ,chorleiter, organist, "
        "pruefung, stufe, stundensatz, pruefungsjahr, berufstart, telefon, email, bemerkung, "
        "sonstiges) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )",
    .updateAnweisung =
        "UPDATE Benutzer SET name = ?, vorname = ?, nachname = ?, strasse = ?, ort = ?, "
        "chorleiter =?, organist =?, pruefung = ?, stufe = ?, stundensatz = ?, pruefungsjahr "
        "= ?, berufstart = ?, telefon = ?, email = ?, bemerkung = ?, sonstiges = ? WHERE "
        "benutzer_id = ?",
    .altNameSpalte = "name",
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

BenutzerAddSeiteState::BenutzerAddSeiteState(ScreenHost& host)
    : StammdatenFormState(host, kForm, static_cast<std::size_t>(BenutzerFeld::anzahl)) {}

void BenutzerAddSeiteState::_setzeAuswahl(const std::optional<std::string>& pruefung) {
  // A stored text that the list does not offer cannot be shown as chosen; the hint asks for
  // a choice instead.
  if (pruefung && std::find(abcdItems.begin(), abcdItems.end(), *pruefung) != abcdItems.end()) {
    _pruefungAuswahl = pruefung;
  } else {
    _pruefungAuswahl.reset();
  }
}

void BenutzerAddSeiteState::_vorDemLaden() { _setzeAuswahl(editPruefung); }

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

void BenutzerAddSeiteState::_initController(const db::Row& zeile) {
  const auto ganzzahlText = [](std::optional<std::int64_t> wert) {
    return wert ? std::to_string(*wert) : std::string();
  };
  const auto satz = zeile.optReal("stundenSatz");
  std::array<std::string, _nr(BenutzerFeld::anzahl)> texte{
      textOderLeer(zeile, "name"),
      textOderLeer(zeile, "vorname"),
      textOderLeer(zeile, "nachname"),
      textOderLeer(zeile, "strasse"),
      textOderLeer(zeile, "ort"),
      convertRawDateZumDatumMitPunkt(zeile.optInteger("pruefungsjahr")),
      convertRawDateZumDatumMitPunkt(zeile.optInteger("berufstart")),
      textOderLeer(zeile, "telefon"),
      textOderLeer(zeile, "email"),
      satz ? kuerzesteDezimalMitKomma(*satz) : std::string(),
      ganzzahlText(zeile.optInteger("stufe")),
      textOderLeer(zeile, "bemerkung"),
  };
  const std::optional<std::string> pruefung = zeile.optText("pruefung");
  std::string sonstiges = textOderLeer(zeile, "sonstiges");
  const bool chorleiter = zeile.optInteger("chorleiter").value_or(0) != 0;
  const bool organist = zeile.optInteger("organist").value_or(0) != 0;

  for (std::size_t i = 0; i < texte.size(); ++i) _setText(i, std::move(texte[i]));
  editPruefung = pruefung;
  _setzeAuswahl(pruefung);
  _sonstiges = std::move(sonstiges);
  _chorleiter = chorleiter;
  _organist = organist;
  // Loading redraws the screen, so the loaded values become the reset texts.
  _markiereResetStand();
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

  const std::string& stufe = text(BenutzerFeld::stufe);
  if (!stufe.empty() && !parseInt64(stufe)) pruefe(BenutzerFeld::stufe, std::string(kFehlerStufe));
  return gueltig;
}

void BenutzerAddSeiteState::_nachDemPruefen() { _pruefung = *_pruefungAuswahl; }

std::vector<db::Value> BenutzerAddSeiteState::_insertWerte() const {
  const auto t = [this](BenutzerFeld feld) -> db::Value { return text(feld); };
  const auto flag = [](bool wert) -> db::Value { return std::int64_t{wert ? 1 : 0}; };
  const std::string& stufe = text(BenutzerFeld::stufe);
  const std::string& satz = text(BenutzerFeld::stundenSatz);
  return {
      t(BenutzerFeld::name),
      t(BenutzerFeld::vorname),
      t(BenutzerFeld::nachname),
      t(BenutzerFeld::strasse),
      t(BenutzerFeld::ort),
      // Choir leader before organist, as the statement lists them.
      flag(_chorleiter),
      flag(_organist),
      _pruefung,
      alsWert(stufe.empty() ? std::nullopt : parseInt64(stufe)),
      alsWert(satz.empty() ? std::nullopt : parseDouble(satz)),
      alsWert(datumTextZuZahl(text(BenutzerFeld::pruefungsjahr))),
      alsWert(datumTextZuZahl(text(BenutzerFeld::berufstart))),
      t(BenutzerFeld::telefon),
      t(BenutzerFeld::email),
      t(BenutzerFeld::bemerkung),
      _sonstiges,
  };
}

void BenutzerAddSeiteState::_resetStandHerstellen() {
  _pruefungAuswahl = _resetPruefungAuswahl;
  _pruefungFehler.reset();
}

}  // namespace orvel
