/*
 * Loads, reshapes and checks the texts of one pay-rate item and turns them back into a row. A
 * typed group is put in upper case at once, whereas the hour factor keeps its typed form until
 * saving. It shows a comma after loading and a point after _faktorUmwandeln, the form that
 * _alsEntgelt hands to parseDouble, so the conversion has to run before the row is built.
 */
#include "screens/entgelttabelle/entgelt_tabelle_add_seite_state.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "util/deutsche_zahlen.h"
#include "util/dezimal.h"

namespace orvel {

namespace {

const StammdatenFormState::Texte kTexte{
    .ladeFehler = "Der Vergütungssatz wurde nicht geladen. ",
    .speicherFehler = "Der Vergütungssatz wurde nicht gespeichert. ",
};

// ICU works on whole characters, so "ä" becomes "Ä", which a bytewise conversion of UTF-8 would
// miss. The result can be longer than the input: "ß" becomes "SS".
std::string grossbuchstaben(const std::string& text) {
  std::string ergebnis;
  icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale("de", "DE")).toUTF8String(ergebnis);
  return ergebnis;
}

}  // namespace

EntgeltTabelleAddSeiteState::EntgeltTabelleAddSeiteState(ScreenHost& host,
                                                         daten::Database& database,
                                                         std::optional<std::int64_t> entgeltId)
    : StammdatenFormState(host, entgeltId, kTexte, _nr(EntgeltFeld::anzahl)),
      _repository(database) {}

void EntgeltTabelleAddSeiteState::setText(EntgeltFeld feld, std::string text) {
  // Stored directly, a typed group would keep its lower-case letters.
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

std::optional<std::string> EntgeltTabelleAddSeiteState::_laden(std::int64_t id) {
  const std::optional<daten::Entgelt> geladen = _repository.mitNr(id);
  if (!geladen) return std::nullopt;
  std::string gruppe = geladen->gruppe.value_or(std::string());
  std::string art = geladen->artDesDienstes.value_or(std::string());
  const auto faktor = geladen->stundenFaktor;
  // Copied now, because gruppe is moved into its field before the name is returned.
  std::string name = gruppe;
  // Texts the form puts in itself are taken as stored, not reshaped like typed ones.
  _setText(_nr(EntgeltFeld::gruppe), std::move(gruppe));
  _setText(_nr(EntgeltFeld::artDesDienstes), std::move(art));
  // A factor of 1.5 appears as "1,5". A missing one leaves the field empty, and saving then turns
  // it into kStandardFaktor.
  _setText(_nr(EntgeltFeld::stundenFaktor),
           faktor ? kuerzesteDezimalMitKomma(*faktor) : std::string());
  return name;
}

// Fills unused places of the input pattern with zeros and turns the comma into a point: "2,5#"
// becomes "2.50", and an untouched "#,##" becomes "0.00", not the standard factor. A second run
// changes nothing, so it can be called both before and after the checks.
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

// Both fields are checked even if the first fails, so both errors show together. The factor cannot
// make the form invalid.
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

daten::Entgelt EntgeltTabelleAddSeiteState::_alsEntgelt() const {
  daten::Entgelt e;
  // 0 stands for an item without an id. When editing, the id travels in the row, as _aendern does
  // not use its argument.
  e.entgeltId = _editId().value_or(0);
  // A new item never starts as the default; the mark belongs to the list.
  e.entgeltDefault = 0;
  e.gruppe = text(EntgeltFeld::gruppe);
  e.artDesDienstes = text(EntgeltFeld::artDesDienstes);
  // A text that is no number, such as a lone separator, is stored as NULL.
  e.stundenFaktor = parseDouble(text(EntgeltFeld::stundenFaktor));
  return e;
}

}  // namespace orvel
