#include "screens/benutzer/benutzer_seite_state.h"

#include <string>

#include "screens/loeschen_rueckgaengig.h"
#include "screens/stammdaten/loesch_hinweis.h"

namespace orvel {

namespace {

std::string text(const std::optional<std::string>& wert) { return wert.value_or(std::string()); }

}  // namespace

const StammdatenListeState::Texte BenutzerSeiteState::kTexte{
    .seitenTitel = "Benutzer verwalten",
    .dichteKarten = false,
    .addRoute = routen::kAddBenutzer,
    .editRoute = routen::kEditBenutzer,
    .ladeFehler = "Die Benutzer wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Benutzers wurde nicht geändert. ",
    .loeschFehler = "Der Benutzer wurde nicht gelöscht. ",
    .tabelle = daten::Table::Benutzer,
    .leerText =
        "Noch ist kein Benutzer angelegt; „+“ unten rechts öffnet das Formular für einen "
        "neuen Benutzer.",
};

std::vector<StammdatenListeState::Karte> BenutzerSeiteState::_laden() {
  std::vector<daten::Benutzer> zeilen = _repository.alle();
  std::vector<Karte> karten;
  karten.reserve(zeilen.size());
  for (const daten::Benutzer& b : zeilen) {
    karten.push_back({b.benutzerId, std::to_string(b.benutzerId) + " - " + text(b.name),
                      text(b.strasse) + "\n" + text(b.ort) + "\n", b.benutzerDefault == 1});
  }
  _zeilen = std::move(zeilen);
  return karten;
}

std::string BenutzerSeiteState::_defaultMeldung(std::size_t index) const {
  return "Der Benutzer " + text(_zeilen.at(index).name) +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string BenutzerSeiteState::_bezeichnung(std::size_t index) const {
  return "Der Benutzer „" + text(_zeilen.at(index).name) + "“";
}

std::string BenutzerSeiteState::_loeschTitel(std::size_t index) const {
  return "Soll der Benutzer\n" + text(_zeilen.at(index).name) + "\ngelöscht werden?";
}

std::string BenutzerSeiteState::_loeschInhalt(std::size_t index,
                                              const daten::DienstZaehlung& zahl) const {
  return "Hinweis: Dem Benutzer\n" + text(_zeilen.at(index).name) + "\n " +
         loeschHinweis(zahl.anzahl, {}) + "\n\n" + kLoeschenRueckgaengigHinweis;
}

}  // namespace orvel
