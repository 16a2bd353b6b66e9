#include "daten/sicherung_abfragen.h"

#include <sqlite3.h>

namespace orvel::daten {

const std::array<TabellenSchema, 4>& benoetigteTabellen() {
  static const std::array<TabellenSchema, 4> tabellen = {{
      {"Benutzer",
       {"benutzer_id", "name", "vorname", "nachname", "strasse", "ort", "chorleiter", "organist",
        "pruefung", "stufe", "stundenSatz", "pruefungsjahr", "berufstart", "telefon", "email",
        "bemerkung", "sonstiges", "benutzer_default"}},
      {"Gemeinde",
       {"gemeinde_id", "name", "strasse", "ort", "km", "telefon", "mobilfunk", "email",
        "taetigseit", "taetigals", "vereinbarung", "bemerkung", "sonstiges", "gemeindedefault"}},
      {"EntgeltTabelle",
       {"entgelt_id", "gruppe", "artDesDienstes", "stundenFaktor", "backgroundcolor", "textcolor",
        "entgeltDefault"}},
      {"Dienste",
       {"dienste_id", "benutzer_id", "gemeinde_id", "entgelt_id", "datum_von", "datum_bis",
        "stundenGenau", "km", "bemerkung"}},
  }};
  return tabellen;
}

Bestand zaehleBestand(db::Connection& c) {
  const auto zeilen = c.select(
      "SELECT (SELECT count(*) FROM Benutzer) AS benutzer, "
      "(SELECT count(*) FROM Gemeinde) AS dienstgeber, "
      "(SELECT count(*) FROM EntgeltTabelle) AS verguetungen, "
      "(SELECT count(*) FROM Dienste) AS dienste, "
      "(SELECT max(datum_von) FROM Dienste) AS letzter");
  Bestand b;
  const auto& z = zeilen.at(0);
  b.benutzer = z.integer("benutzer");
  b.dienstgeber = z.integer("dienstgeber");
  b.verguetungen = z.integer("verguetungen");
  b.dienste = z.integer("dienste");
  b.letzterDienst = z.optInteger("letzter");
  return b;
}

std::vector<std::string> spaltenDerTabelle(db::Connection& c, const std::string& tabelle) {
  std::vector<std::string> namen;
  for (const auto& z : c.prepare("SELECT name FROM pragma_table_info(?)").query({tabelle})) {
    namen.push_back(z.text("name"));
  }
  return namen;
}

std::string integritaetsPruefung(db::Connection& c) {
  const auto zeilen = c.select("PRAGMA integrity_check(1)");
  if (zeilen.empty()) return {};
  return zeilen.front().text("integrity_check");
}

void leseAnfang(db::Connection& c) {
  c.execute("BEGIN");
  // A deferred transaction takes its shared lock with the first read.
  c.select("SELECT count(*) AS n FROM sqlite_master");
}

void leseEnde(db::Connection& c) { c.execute("COMMIT"); }

void sperreSchreiben(db::Connection& c) { c.execute("BEGIN IMMEDIATE"); }

void sperreFrei(db::Connection& c) { c.execute("ROLLBACK"); }

void ohneJournal(db::Connection& c) {
  c.select("PRAGMA journal_mode = OFF");
  c.execute("PRAGMA synchronous = OFF");
}

}  // namespace orvel::daten
