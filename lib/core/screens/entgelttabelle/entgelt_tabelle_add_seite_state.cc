#include "screens/entgelttabelle/entgelt_tabelle_add_seite_state.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "screens/stammdaten/text_oder_leer.h"
#include "util/dezimal.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

const StammdatenForm kForm{
    .editNr = &editEntgeltNr,
    .ladeAbfrage = holeEntgeltMitNr,
    .insertAnweisung =
        "INSERT INTO EntgeltTabelle (entgeltDefault, gruppe, artDesDienstes, stundenFaktor ) "
        "VALUES (?, ?, ?, ?) ",
    .updateAnweisung =
        "UPDATE EntgeltTabelle SET gruppe = ?, artDesDienstes = ?, stundenFaktor = ? WHERE "
        "entgelt_id = ?",
    .altNameSpalte = "gruppe",
    .ladeFehler = "Der Vergütungssatz wurde nicht geladen. ",
    .speicherFehler = "Der Vergütungssatz wurde nicht gespeichert. ",
};

std::string grossbuchstaben(const std::string& text) {
  std::string ergebnis;
  icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale("de", "DE")).toUTF8String(ergebnis);
  return ergebnis;
}

}  // namespace

EntgeltTabelleAddSeiteState::EntgeltTabelleAddSeiteState(ScreenHost& host)
    : StammdatenFormState(host, kForm, _nr(EntgeltFeld::anzahl)) {}

void EntgeltTabelleAddSeiteState::setText(EntgeltFeld feld, std::string text) {
  if (feld == EntgeltFeld::gruppe) {
    setGruppeText(text);
  } else {
    _setText(_nr(feld), std::move(text));
  }
}

const std::string& EntgeltTabelleAddSeiteState::setGruppeText(const std::string& text) {
  _setText(_nr(EntgeltFeld::gruppe), grossbuchstaben(text));
  return _text(_nr(EntgeltFeld::gruppe));
}

void EntgeltTabelleAddSeiteState::_initController(const db::Row& zeile) {
  std::string gruppe = textOderLeer(zeile, "gruppe");
  std::string art = textOderLeer(zeile, "artDesDienstes");
  const auto faktor = zeile.optReal("stundenFaktor");
  // Texts the form puts in itself are taken as stored, not reshaped like typed ones.
  _setText(_nr(EntgeltFeld::gruppe), std::move(gruppe));
  _setText(_nr(EntgeltFeld::artDesDienstes), std::move(art));
  _setText(_nr(EntgeltFeld::stundenFaktor),
           faktor ? kuerzesteDezimalMitKomma(*faktor) : std::string());
}

void EntgeltTabelleAddSeiteState::_faktorUmwandeln() {
  std::string faktor = text(EntgeltFeld::stundenFaktor);
  for (char& c : faktor) {
    if (c == '#') c = '0';
    if (c == ',') c = '.';
  }
  if (faktor.empty()) faktor = kStandardFaktor;
  _setText(_nr(EntgeltFeld::stundenFaktor), std::move(faktor));
}

void EntgeltTabelleAddSeiteState::_vorDemPruefen() { _faktorUmwandeln(); }

void EntgeltTabelleAddSeiteState::_nachDemPruefen() { _faktorUmwandeln(); }

bool EntgeltTabelleAddSeiteState::_pruefen() {
  bool gueltig = true;
  if (text(EntgeltFeld::gruppe).empty()) {
    _setFehler(_nr(EntgeltFeld::gruppe), std::string(kFehlerGruppe));
    gueltig = false;
  }
  if (text(EntgeltFeld::artDesDienstes).empty()) {
    _setFehler(_nr(EntgeltFeld::artDesDienstes), std::string(kFehlerArt));
    gueltig = false;
  }
  return gueltig;
}

db::Value EntgeltTabelleAddSeiteState::_faktor() const {
  // A text that is no number, such as a lone separator, is stored as NULL.
  const auto faktor = parseDouble(text(EntgeltFeld::stundenFaktor));
  return faktor ? db::Value(*faktor) : db::Value(std::monostate{});
}

std::vector<db::Value> EntgeltTabelleAddSeiteState::_insertWerte() const {
  // A new item never starts as the default; the mark belongs to the list.
  return {std::int64_t{0}, text(EntgeltFeld::gruppe), text(EntgeltFeld::artDesDienstes), _faktor()};
}

std::vector<db::Value> EntgeltTabelleAddSeiteState::_updateWerte() const {
  return {text(EntgeltFeld::gruppe), text(EntgeltFeld::artDesDienstes), _faktor(), _editId()};
}

}  // namespace orvel
