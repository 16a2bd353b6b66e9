#include "screens/dienstgeber/dienstgeber_add_seite_state.h"

#include "reports/kilometergeld.h"
#include "screens/stammdaten/feld_pruefungen.h"
#include "util/datum_text.h"
#include "util/kilometer.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

std::string oderLeer(const std::optional<std::string>& wert) {
  return wert.value_or(std::string());
}

const StammdatenFormState::Texte kTexte{
    .ladeFehler = "Der Dienstgeber wurde nicht geladen. ",
    .speicherFehler = "Der Dienstgeber wurde nicht gespeichert. ",
};

}  // namespace

DienstgeberAddSeiteState::DienstgeberAddSeiteState(ScreenHost& host, daten::Database& database,
                                                   std::optional<std::int64_t> gemeindeId,
                                                   kirchenjahr::Tradition vorgabe)
    : StammdatenFormState(host, gemeindeId, kTexte, _nr(DienstgeberFeld::anzahl)),
      _repository(database),
      _vorgabe(vorgabe),
      _tradition(vorgabe),
      _resetTradition(vorgabe) {}

void DienstgeberAddSeiteState::waehleTradition(kirchenjahr::Tradition tradition) {
  _tradition = tradition;
  _host.redraw();
}

std::optional<std::string> DienstgeberAddSeiteState::_laden(std::int64_t id) {
  const std::optional<daten::Gemeinde> geladen = _repository.mitNr(id);
  if (!geladen) return std::nullopt;
  const daten::Gemeinde& g = *geladen;
  std::array<std::string, _nr(DienstgeberFeld::anzahl)> texte{
      oderLeer(g.name),
      oderLeer(g.strasse),
      oderLeer(g.ort),
      oderLeer(g.km),
      g.kmSatz ? g.kmSatz->zahlText() : std::string(),
      oderLeer(g.telefon),
      oderLeer(g.mobilfunk),
      oderLeer(g.email),
      convertRawDateZumDatumMitPunkt(g.taetigseit),
      oderLeer(g.taetigals),
      oderLeer(g.vereinbarung),
      oderLeer(g.bemerkung),
      oderLeer(g.sonstiges),
  };
  for (std::size_t i = 0; i < texte.size(); ++i) _setText(i, std::move(texte[i]));
  _tradition = g.tradition;
  _nichtMehrTaetig = !g.aktiv();
  _hinUndZurueck = g.hinUndZurueck;
  return oderLeer(g.name);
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
  pruefe(DienstgeberFeld::km, Kilometer(text(DienstgeberFeld::km)).wert()
                                  ? std::nullopt
                                  : std::optional<std::string>(Kilometer::kKeineZahl));
  const std::string& satz = text(DienstgeberFeld::kmSatz);
  pruefe(DienstgeberFeld::kmSatz,
         satz.find_first_not_of(' ') == std::string::npos || kilometerSatzAusText(satz)
             ? std::nullopt
             : std::optional<std::string>(kKilometerSatzKeinBetrag));
  pruefe(DienstgeberFeld::email, pruefeEmailfeld(text(DienstgeberFeld::email)));
  pruefe(DienstgeberFeld::taetigseit,
         pruefeDatumsfeld(text(DienstgeberFeld::taetigseit), kFehlerTaetigSeit));
  return gueltig;
}

daten::Gemeinde DienstgeberAddSeiteState::_alsGemeinde() const {
  daten::Gemeinde g;
  g.gemeindeId = _editId().value_or(0);
  g.name = text(DienstgeberFeld::name);
  g.strasse = text(DienstgeberFeld::strasse);
  g.ort = text(DienstgeberFeld::ort);
  g.km = text(DienstgeberFeld::km);
  g.telefon = text(DienstgeberFeld::telefon);
  g.mobilfunk = text(DienstgeberFeld::mobilfunk);
  g.email = text(DienstgeberFeld::email);
  g.taetigseit = datumTextZuZahl(text(DienstgeberFeld::taetigseit));
  g.taetigals = text(DienstgeberFeld::taetigals);
  g.vereinbarung = text(DienstgeberFeld::vereinbarung);
  g.bemerkung = text(DienstgeberFeld::bemerkung);
  g.sonstiges = text(DienstgeberFeld::sonstiges);
  g.tradition = _tradition;
  g.nichtMehrTaetig = _nichtMehrTaetig ? 1 : 0;
  // Only after _pruefen: a text there is a rate.
  g.kmSatz = kilometerSatzAusText(text(DienstgeberFeld::kmSatz));
  g.hinUndZurueck = _hinUndZurueck;
  return g;
}

}  // namespace orvel
