#include "screens/entgelttabelle/entgelt_tabelle_seite_state.h"

#include <string>

#include "screens/stammdaten/loesch_hinweis.h"
#include "screens/stammdaten/text_oder_leer.h"
#include "util/dezimal.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

std::string titelDerKarte(const db::Row& zeile) {
  return "Gruppe: " + textOderLeer(zeile, "gruppe");
}

std::string untertitelDerKarte(const db::Row& zeile) {
  // A missing factor counts as 0.0, as in the reports.
  const double faktor = zeile.optReal("stundenFaktor").value_or(0.0);
  return textOderLeer(zeile, "artDesDienstes") + "\n" + kuerzesteDezimal(faktor) + " Std.";
}

std::string defaultMeldung(const db::Row& zeile) {
  return "Der Vergütungssatz " + textOderLeer(zeile, "gruppe") + " | " +
         textOderLeer(zeile, "artDesDienstes") +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string loeschTitel(const db::Row& zeile) {
  return "Soll der Vergütungssatz\n" + textOderLeer(zeile, "artDesDienstes") + "\ngelöscht werden?";
}

std::string loeschInhalt(const db::Row& zeile, std::int64_t anzahl, std::int64_t benutzerAnzahl) {
  const LoeschHinweisTexte texte{
      .nachKeinen = "",
      .welche = "welche dadurch ebenfalls",
      .nachVielen = "\n" + zusatzZeile(anzahl, benutzerAnzahl, "diesem Vergütungssatz"),
  };
  return "Hinweis: Dem Vergütungssatz\n" + textOderLeer(zeile, "artDesDienstes") + "\n" +
         loeschHinweis(anzahl, texte) +
         "\n\nDieser Vorgang kann nicht mehr rückgängig gemacht werden!";
}

void vorHinzufuegen() { editEntgeltNr = -1; }

void vorBearbeiten(const db::Row& zeile) { editEntgeltNr = zeile.integer("entgelt_id"); }

}  // namespace

const StammdatenListe EntgeltTabelleSeiteState::kListe{
    .seitenTitel = "Entgelt/Vergütung verwalten",
    .dichteKarten = false,
    .listenAbfrage = "SELECT * from EntgeltTabelle; ",
    .idSpalte = "entgelt_id",
    .defaultSpalte = "entgeltDefault",
    .defaultAlleLoeschen = "UPDATE EntgeltTabelle SET entgeltDefault = ? ",
    .defaultSetzen = "UPDATE EntgeltTabelle SET entgeltDefault = ? WHERE entgelt_id = ?;",
    .zaehlAnfang =
        "            SELECT COUNT(entgelt_id) AS entgelt_id, COUNT(DISTINCT "
        "benutzer_id) AS benutzer_id\n"
        "            FROM Dienste\n"
        "            WHERE entgelt_id = ",
    .zaehlEnde = "\n          ",
    .anzahlSpalte = "entgelt_id",
    .benutzerAnzahlSpalte = "benutzer_id",
    .dienstLoeschen = "DELETE FROM Dienste WHERE entgelt_id = ?",
    .zeileLoeschen = "DELETE FROM EntgeltTabelle WHERE entgelt_id = ?",
    .addRoute = "/add_entgelttabelle",
    .editRoute = "/edit_entgelttabelle",
    .kartenTitel = titelDerKarte,
    .kartenUntertitel = untertitelDerKarte,
    .defaultMeldung = defaultMeldung,
    .loeschTitel = loeschTitel,
    .loeschInhalt = loeschInhalt,
    .vorHinzufuegen = vorHinzufuegen,
    .vorBearbeiten = vorBearbeiten,
    .vorLoeschen = nullptr,
    .ladeFehler = "Die Vergütungssätze wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Vergütungssatzes wurde nicht geändert. ",
    .loeschFehler = "Der Vergütungssatz wurde nicht gelöscht. ",
};

}  // namespace orvel
