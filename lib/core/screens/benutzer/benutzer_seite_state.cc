#include "screens/benutzer/benutzer_seite_state.h"

#include <string>

#include "screens/stammdaten/loesch_hinweis.h"
#include "screens/stammdaten/text_oder_leer.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

std::string titelDerKarte(const db::Row& zeile) {
  return std::to_string(zeile.integer("benutzer_id")) + " - " + textOderLeer(zeile, "name");
}

std::string untertitelDerKarte(const db::Row& zeile) {
  // The exam is read here too, so that a row the pen could not hand on fails the load.
  zeile.optText("pruefung");
  return textOderLeer(zeile, "strasse") + "\n" + textOderLeer(zeile, "ort") + "\n";
}

std::string defaultMeldung(const db::Row& zeile) {
  return "Der Benutzer " + textOderLeer(zeile, "name") +
         " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
}

std::string loeschTitel(const db::Row& zeile) {
  return "Soll der Benutzer\n" + textOderLeer(zeile, "name") + "\ngelöscht werden?";
}

std::string loeschInhalt(const db::Row& zeile, std::int64_t anzahl, std::int64_t) {
  return "Hinweis: Dem Benutzer\n" + textOderLeer(zeile, "name") + "\n " +
         loeschHinweis(anzahl, {}) +
         "\n\nDieser Vorgang kann nicht mehr rückgängig gemacht werden!";
}

void vorHinzufuegen() {
  editBenutzerNr = -1;
  editPruefung = abcdItems[0];
}

void vorBearbeiten(const db::Row& zeile) {
  editBenutzerNr = zeile.integer("benutzer_id");
  editPruefung = zeile.optText("pruefung");
}

}  // namespace

const StammdatenListe BenutzerSeiteState::kListe{
    .seitenTitel = "Benutzer verwalten",
    .dichteKarten = false,
    .listenAbfrage = "SELECT * from Benutzer; ",
    .idSpalte = "benutzer_id",
    .defaultSpalte = "benutzer_default",
    .defaultAlleLoeschen = "UPDATE Benutzer SET benutzer_default = ? ",
    .defaultSetzen = "UPDATE Benutzer SET benutzer_default = ? WHERE benutzer_id = ?;",
    .zaehlAnfang =
        "            SELECT COUNT(benutzer_id)\n"
        "            FROM Dienste\n"
        "            WHERE benutzer_id = ",
    .zaehlEnde = "\n          ",
    .anzahlSpalte = "COUNT(benutzer_id)",
    .benutzerAnzahlSpalte = nullptr,
    .dienstLoeschen = "DELETE FROM Dienste WHERE benutzer_id = ?",
    .zeileLoeschen = "DELETE FROM Benutzer WHERE benutzer_id = ?",
    .addRoute = "/add_benutzer",
    .editRoute = "/edit_benutzer",
    .kartenTitel = titelDerKarte,
    .kartenUntertitel = untertitelDerKarte,
    .defaultMeldung = defaultMeldung,
    .loeschTitel = loeschTitel,
    .loeschInhalt = loeschInhalt,
    .vorHinzufuegen = vorHinzufuegen,
    .vorBearbeiten = vorBearbeiten,
    .vorLoeschen = nullptr,
    .ladeFehler = "Die Benutzer wurden nicht geladen. ",
    .defaultFehler = "Die Voreinstellung des Benutzers wurde nicht geändert. ",
    .loeschFehler = "Der Benutzer wurde nicht gelöscht. ",
};

}  // namespace orvel
