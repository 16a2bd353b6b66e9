#include "screens/dienstgeber/dienstgeber_seite_state.h"

#include <string>

#include "screens/stammdaten/loesch_hinweis.h"
#include "screens/stammdaten/text_oder_leer.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

std::string titelDerKarte(const db::Row& zeile) {
  return std::to_string(zeile.integer("gemeinde_id")) + " - " + textOderLeer(zeile, "name");
}

std::string untertitelDerKarte(const db::Row& zeile) {
  return textOderLeer(zeile, "strasse") + "\n" + textOderLeer(zeile, "ort");
}

std::string defaultMeldung(const db::Row& zeile) {
  return "Die Gemeinde/ Der Dienstgeber " + textOderLeer(zeile, "name") +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string loeschTitel(const db::Row& zeile) {
  return "Soll der Dienstgeber\n" + textOderLeer(zeile, "name") + "\ngelöscht werden?";
}

std::string loeschInhalt(const db::Row& zeile, std::int64_t anzahl, std::int64_t benutzerAnzahl) {
  const std::string name = textOderLeer(zeile, "name");
  const LoeschHinweisTexte texte{
      .nachKeinen = "\nLöschen von " + name + " ist ohne Einschränkungen möglich.",
      .nachVielen =
          "\n" + zusatzZeile(anzahl, benutzerAnzahl, "dieser Dienststelle/Kirchengemeinde"),
  };
  return "Hinweis: Dem Dienstgeber/Der Kirchengemeinde\n" + name + "\n" +
         loeschHinweis(anzahl, texte) +
         "\n\nDieser Vorgang kann nicht mehr rückgängig gemacht werden!";
}

void vorHinzufuegen() { editGemeindeNr = -1; }

void vorBearbeiten(const db::Row& zeile) { editGemeindeNr = zeile.integer("gemeinde_id"); }

void vorLoeschen(std::int64_t id) { editGemeindeNr = id; }

}  // namespace

const StammdatenListe DienstgeberSeiteState::kListe{
    .seitenTitel = "Dienstgeber verwalten",
    .dichteKarten = true,
    .listenAbfrage = "SELECT * from Gemeinde; ",
    .idSpalte = "gemeinde_id",
    .defaultSpalte = "gemeindedefault",
    .defaultAlleLoeschen = "UPDATE Gemeinde SET gemeindedefault = ? ",
    .defaultSetzen = "UPDATE Gemeinde SET gemeindedefault = ? WHERE gemeinde_id = ?;",
    .zaehlAnfang =
        "            SELECT COUNT(gemeinde_id) AS gemeinde_id, COUNT(DISTINCT "
        "benutzer_id) AS benutzer_id\n"
        "            FROM Dienste\n"
        "            WHERE gemeinde_id = ",
    .zaehlEnde = "\n          ",
    .anzahlSpalte = "gemeinde_id",
    .benutzerAnzahlSpalte = "benutzer_id",
    .dienstLoeschen = "DELETE FROM Dienste WHERE gemeinde_id = ?",
    .zeileLoeschen = "DELETE FROM Gemeinde WHERE gemeinde_id = ?",
    .addRoute = "/add_gemeinde",
    .editRoute = "/edit_gemeinde",
    .kartenTitel = titelDerKarte,
    .kartenUntertitel = untertitelDerKarte,
    .defaultMeldung = defaultMeldung,
    .loeschTitel = loeschTitel,
    .loeschInhalt = loeschInhalt,
    .vorHinzufuegen = vorHinzufuegen,
    .vorBearbeiten = vorBearbeiten,
    .vorLoeschen = vorLoeschen,
    .ladeFehler = "Die Dienstgeber wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Dienstgebers wurde nicht geändert. ",
    .loeschFehler = "Der Dienstgeber wurde nicht gelöscht. ",
};

}  // namespace orvel
