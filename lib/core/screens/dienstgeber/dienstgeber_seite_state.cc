#include "screens/dienstgeber/dienstgeber_seite_state.h"

#include <map>
#include <string>

#include "daten/abrechnung_repository.h"
#include "daten/jahres_uebersicht_abfrage.h"
#include "reports/verguetung.h"
#include "screens/fehler_grund.h"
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
                      text(g.strasse) + "\n" + text(g.ort) +
                          (g.aktiv() ? "" : std::string("\n") + kNichtMehrTaetig),
                      g.gemeindedefault == 1});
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
  std::string einnahmen;
  if (zahl.anzahl > 0) {
    // What each year's figures lose: every user's services paid by the pay rule, per year.
    std::map<int, std::map<std::int64_t, Verguetung::JeDienstgeber>> jeJahr;
    for (const auto& teil :
         JahresUebersichtAbfrage(_datenbank).stundenDesDienstgebers(_zeilen.at(index).gemeindeId)) {
      jeJahr[teil.jahr][teil.benutzerNr].dazu(teil.stunden, teil.satz);
    }
    Geld gesamt;
    std::string jahre;
    for (const auto& [jahr, jeBenutzer] : jeJahr) {
      Geld imJahr;
      for (const auto& [benutzer, verguetung] : jeBenutzer) {
        imJahr += verguetung.betrag().value_or(Geld());
      }
      if (imJahr == Geld()) continue;
      gesamt += imJahr;
      jahre += (jahre.empty() ? "" : ", ") + std::to_string(jahr) + ": " + imJahr.text();
    }
    einnahmen =
        "\n\nMit dem Löschen gehen diese Dienste aus allen Abrechnungen, der "
        "Jahresübersicht und dem Steuerjahr verloren: " +
        (gesamt == Geld() ? std::string("Einnahmen sind keine erfasst")
                          : "Einnahmen von " + gesamt.text() + " (" + jahre + ")") +
        ". Als „nicht mehr tätig“ behalten, fehlt der Dienstgeber bei der Erfassung, "
        "und seine Dienste bleiben in allen Auswertungen.";
  }
  return "Hinweis: Dem Dienstgeber/Der Kirchengemeinde\n" + name + "\n" +
         loeschHinweis(zahl.anzahl, texte) + einnahmen + "\n\n" + kLoeschenRueckgaengigHinweis;
}

void DienstgeberSeiteState::_loeschDialog(std::int64_t id, const daten::DienstZaehlung& zahl,
                                          const std::string& titel, const std::string& inhalt,
                                          const std::string& bezeichnung) {
  // An employer that statements went to is offered to be kept as well: its records stay
  // either way, named as they were sent.
  std::int64_t abrechnungen = 0;
  try {
    abrechnungen = daten::AbrechnungRepository(_datenbank).anzahlFuerGemeinde(id);
  } catch (const std::exception&) {
  }
  if (zahl.anzahl == 0 && abrechnungen == 0) {
    StammdatenListeState::_loeschDialog(id, zahl, titel, inhalt, bezeichnung);
    return;
  }
  const std::string text =
      abrechnungen == 0
          ? inhalt
          : inhalt + "\n\nAn diesen Dienstgeber " +
                (abrechnungen == 1 ? std::string("ging 1 Abrechnung")
                                   : "gingen " + std::to_string(abrechnungen) + " Abrechnungen") +
                "; sie bleiben unter „Abrechnungen“.";
  _host.ask(titel, text, {kBehalten, kTrotzdemLoeschen, kAbbrechen},
            _alive.wrap([this, id, bezeichnung](int antwort) {
              if (antwort == 1) {
                _loeschenBestaetigt(id, bezeichnung);
                return;
              }
              if (antwort == 0) {
                try {
                  if (_repository.setzeNichtMehrTaetig(id, true) > 0) {
                    _host.showSnackBar(bezeichnung +
                                       " ist jetzt „nicht mehr tätig“: Bei der Erfassung fehlt "
                                       "er, seine Dienste bleiben in allen Auswertungen.");
                  }
                } catch (const std::exception& e) {
                  _host.showSnackBar(kTexte.loeschFehler + fehlerGrund(e));
                }
                return;
              }
              _updateList();
            }));
}

}  // namespace orvel
