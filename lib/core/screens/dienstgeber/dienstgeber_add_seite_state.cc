#include "screens/dienstgeber/dienstgeber_add_seite_state.h"

#include "screens/stammdaten/feld_pruefungen.h"
#include "screens/stammdaten/text_oder_leer.h"
#include "util/datum_text.h"
#include "vars_und_consts.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

const StammdatenForm kForm{
    .editNr = &editGemeindeNr,
    .ladeAbfrage = holeGemeindeMitNr,
    .insertAnweisung =
        "INSERT INTO Gemeinde (name, strasse, ort, km, telefon, mobilfunk, email, taetigseit, "
        "taetigals, vereinbarung, bemerkung, sonstiges) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ? )",
    .updateAnweisung =
        "UPDATE Gemeinde SET name = ?, strasse = ?, ort = ?, km = ?, telefon = ?, mobilfunk = "
        "?, email = ?, taetigseit = ?, taetigals = ?, vereinbarung = ?, bemerkung = ?, "
        "sonstiges = ? WHERE gemeinde_id = ?",
    .altNameSpalte = "name",
    .ladeFehler = "Der Dienstgeber wurde nicht geladen. ",
    .speicherFehler = "Der Dienstgeber wurde nicht gespeichert. ",
};

}  // namespace

DienstgeberAddSeiteState::DienstgeberAddSeiteState(ScreenHost& host)
    : StammdatenFormState(host, kForm, _nr(DienstgeberFeld::anzahl)) {}

void DienstgeberAddSeiteState::_initController(const db::Row& zeile) {
  std::array<std::string, _nr(DienstgeberFeld::anzahl)> texte{
      textOderLeer(zeile, "name"),
      textOderLeer(zeile, "strasse"),
      textOderLeer(zeile, "ort"),
      textOderLeer(zeile, "km"),
      textOderLeer(zeile, "telefon"),
      textOderLeer(zeile, "mobilfunk"),
      textOderLeer(zeile, "email"),
      convertRawDateZumDatumMitPunkt(zeile.optInteger("taetigseit")),
      textOderLeer(zeile, "taetigals"),
      textOderLeer(zeile, "vereinbarung"),
      textOderLeer(zeile, "bemerkung"),
      textOderLeer(zeile, "sonstiges"),
  };
  for (std::size_t i = 0; i < texte.size(); ++i) _setText(i, std::move(texte[i]));
}

bool DienstgeberAddSeiteState::_pruefen() {
  bool gueltig = true;
  const auto pruefe = [&](DienstgeberFeld feld, std::optional<std::string> fehler) {
    if (fehler) gueltig = false;
    _setFehler(_nr(feld), std::move(fehler));
  };
  pruefe(DienstgeberFeld::name, text(DienstgeberFeld::name).empty()
                                    ? std::optional<std::string>(kFehlerName)
                                    : std::nullopt);
  pruefe(DienstgeberFeld::email, pruefeEmailfeld(text(DienstgeberFeld::email)));
  pruefe(DienstgeberFeld::taetigseit,
         pruefeDatumsfeld(text(DienstgeberFeld::taetigseit), kFehlerTaetigSeit));
  return gueltig;
}

std::vector<db::Value> DienstgeberAddSeiteState::_insertWerte() const {
  const auto t = [this](DienstgeberFeld feld) -> db::Value { return text(feld); };
  db::Value taetigSeit;
  if (const auto datum = datumTextZuZahl(text(DienstgeberFeld::taetigseit))) taetigSeit = *datum;
  return {
      t(DienstgeberFeld::name),      t(DienstgeberFeld::strasse),
      t(DienstgeberFeld::ort),       t(DienstgeberFeld::km),
      t(DienstgeberFeld::telefon),   t(DienstgeberFeld::mobilfunk),
      t(DienstgeberFeld::email),     taetigSeit,
      t(DienstgeberFeld::taetigals), t(DienstgeberFeld::vereinbarung),
      t(DienstgeberFeld::bemerkung), t(DienstgeberFeld::sonstiges),
  };
}

}  // namespace orvel
