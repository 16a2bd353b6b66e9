#include "screens/dienstgeber/dienstgeber_seite_state.h"

#include <string>

#include "screens/loeschen_rueckgaengig.h"
#include "screens/stammdaten/loesch_hinweis.h"

namespace orvel {

namespace {

std::string text(const std::optional<std::string>& wert) { return wert.value_or(std::string()); }

}  // namespace

const StammdatenListeState::Texte DienstgeberSeiteState::kTexte{
    .seitenTitel = "Dienstgeber verwalten",
    .dichteKarten = true,
    .addRoute = routen::kAddGemeinde,
    .editRoute = routen::kEditGemeinde,
    .ladeFehler = "Die Dienstgeber wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Dienstgebers wurde nicht geändert. ",
    .loeschFehler = "Der Dienstgeber wurde nicht gelöscht. ",
    .tabelle = daten::Table::Gemeinde,
    .leerText =
        "Noch ist kein Dienstgeber angelegt; „+“ unten rechts öffnet das Formular für "
        "eine neue Kirchengemeinde oder einen anderen Dienstgeber.",
};

std::vector<StammdatenListeState::Karte> DienstgeberSeiteState::_laden() {
  std::vector<daten::Gemeinde> zeilen = _repository.alle();
  std::vector<Karte> karten;
  karten.reserve(zeilen.size());
  for (const daten::Gemeinde& g : zeilen) {
    karten.push_back({g.gemeindeId, std::to_string(g.gemeindeId) + " - " + text(g.name),
                      text(g.strasse) + "\n" + text(g.ort), g.gemeindedefault == 1});
  }
  _zeilen = std::move(zeilen);
  return karten;
}

std::string DienstgeberSeiteState::_defaultMeldung(std::size_t index) const {
  return "Die Gemeinde/ Der Dienstgeber " + text(_zeilen.at(index).name) +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string DienstgeberSeiteState::_bezeichnung(std::size_t index) const {
  return "Der Dienstgeber „" + text(_zeilen.at(index).name) + "“";
}

std::string DienstgeberSeiteState::_loeschTitel(std::size_t index) const {
  return "Soll der Dienstgeber\n" + text(_zeilen.at(index).name) + "\ngelöscht werden?";
}

std::string DienstgeberSeiteState::_loeschInhalt(std::size_t index,
                                                 const daten::DienstZaehlung& zahl) const {
  const std::string name = text(_zeilen.at(index).name);
  const LoeschHinweisTexte texte{
      .nachKeinen = "\nLöschen von " + name + " ist ohne Einschränkungen möglich.",
      .nachVielen = "\n" + zusatzZeile(zahl.anzahl, zahl.benutzerAnzahl,
                                       "dieser Dienststelle/Kirchengemeinde"),
  };
  return "Hinweis: Dem Dienstgeber/Der Kirchengemeinde\n" + name + "\n" +
         loeschHinweis(zahl.anzahl, texte) + "\n\n" + kLoeschenRueckgaengigHinweis;
}

}  // namespace orvel
