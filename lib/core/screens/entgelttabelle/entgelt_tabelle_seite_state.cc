#include "screens/entgelttabelle/entgelt_tabelle_seite_state.h"

#include <string>

#include "screens/loeschen_rueckgaengig.h"
#include "screens/stammdaten/loesch_hinweis.h"
#include "util/dezimal.h"

namespace orvel {

namespace {

std::string text(const std::optional<std::string>& wert) { return wert.value_or(std::string()); }

}  // namespace

const StammdatenListeState::Texte EntgeltTabelleSeiteState::kTexte{
    .seitenTitel = "Entgelt/Vergütung verwalten",
    .dichteKarten = false,
    .addRoute = routen::kAddEntgelttabelle,
    .editRoute = routen::kEditEntgelttabelle,
    .ladeFehler = "Die Vergütungssätze wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Vergütungssatzes wurde nicht geändert. ",
    .loeschFehler = "Der Vergütungssatz wurde nicht gelöscht. ",
    .tabelle = daten::Table::EntgeltTabelle,
    .leerText =
        "Noch ist keine Vergütung festgelegt; „+“ unten rechts öffnet das Formular für einen "
        "neuen Eintrag der Vergütungstabelle.",
};

std::vector<StammdatenListeState::Karte> EntgeltTabelleSeiteState::_laden() {
  std::vector<daten::Entgelt> zeilen = _repository.alle();
  std::vector<Karte> karten;
  karten.reserve(zeilen.size());
  for (const daten::Entgelt& e : zeilen) {
    // A missing factor counts as 0.0, as in the reports.
    karten.push_back(
        {e.entgeltId, "Gruppe: " + text(e.gruppe),
         text(e.artDesDienstes) + "\n" + kuerzesteDezimal(e.stundenFaktor.value_or(0.0)) + " Std.",
         e.entgeltDefault == 1});
  }
  _zeilen = std::move(zeilen);
  return karten;
}

std::string EntgeltTabelleSeiteState::_defaultMeldung(std::size_t index) const {
  const daten::Entgelt& e = _zeilen.at(index);
  return "Der Vergütungssatz " + text(e.gruppe) + " | " + text(e.artDesDienstes) +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string EntgeltTabelleSeiteState::_bezeichnung(std::size_t index) const {
  return "Der Vergütungssatz „" + text(_zeilen.at(index).artDesDienstes) + "“";
}

std::string EntgeltTabelleSeiteState::_loeschTitel(std::size_t index) const {
  return "Soll der Vergütungssatz\n" + text(_zeilen.at(index).artDesDienstes) +
         "\ngelöscht werden?";
}

std::string EntgeltTabelleSeiteState::_loeschInhalt(std::size_t index,
                                                    const daten::DienstZaehlung& zahl) const {
  const LoeschHinweisTexte texte{
      .nachKeinen = "",
      .welche = "welche dadurch ebenfalls",
      .nachVielen = "\n" + zusatzZeile(zahl.anzahl, zahl.benutzerAnzahl, "diesem Vergütungssatz"),
  };
  return "Hinweis: Dem Vergütungssatz\n" + text(_zeilen.at(index).artDesDienstes) + "\n" +
         loeschHinweis(zahl.anzahl, texte) + "\n\n" + kLoeschenRueckgaengigHinweis;
}

}  // namespace orvel
