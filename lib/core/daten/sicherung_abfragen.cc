#include "daten/sicherung_abfragen.h"

#include <sqlite3.h>

#include <set>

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

void festschreiben(db::Connection& c) { c.execute("COMMIT"); }

void ohneJournal(db::Connection& c) {
  c.select("PRAGMA journal_mode = OFF");
  c.execute("PRAGMA synchronous = OFF");
}

void mitRollbackJournal(db::Connection& c) { c.select("PRAGMA journal_mode = DELETE"); }

std::string journalModus(db::Connection& c) {
  return c.select("PRAGMA journal_mode").at(0).text("journal_mode");
}

db::Connection neueDatenbank(const std::string& pfad) {
  return db::Connection::openWithSchema(pfad);
}

namespace {

std::string bezeichner(const std::string& name) {
  std::string text = "\"";
  for (char z : name) {
    if (z == '"') text += '"';
    text += z;
  }
  return text + "\"";
}

}  // namespace

void anhaengen(db::Connection& c, const std::string& pfad, const std::string& name) {
  c.execute("ATTACH DATABASE ? AS " + bezeichner(name), {pfad});
}

void abhaengen(db::Connection& c, const std::string& name) {
  c.execute("DETACH DATABASE " + bezeichner(name));
}

void ersetzeZeilen(db::Connection& c, const std::string& quelle) {
  auto spaltenAbfrage = c.prepare(
      "SELECT name, \"notnull\" AS pflicht, dflt_value AS vorgabe FROM pragma_table_info(?, ?)");
  for (const auto& tabelle : benoetigteTabellen()) {
    std::set<std::string> vorhanden;
    for (const auto& z : spaltenAbfrage.query({std::string(tabelle.name), quelle})) {
      vorhanden.insert(z.text("name"));
    }
    std::string ziele;
    std::string werte;
    for (const auto& z : spaltenAbfrage.query({std::string(tabelle.name), std::string("main")})) {
      const std::string name = z.text("name");
      if (vorhanden.count(name) == 0) continue;
      const auto vorgabe = z.optText("vorgabe");
      std::string wert = bezeichner(name);
      // The default is text of the program's own schema, never of the source.
      if (z.integer("pflicht") != 0 && vorgabe) wert = "coalesce(" + wert + ", " + *vorgabe + ")";
      ziele += (ziele.empty() ? "" : ", ") + bezeichner(name);
      werte += (werte.empty() ? "" : ", ") + wert;
    }
    c.execute("DELETE FROM main." + bezeichner(tabelle.name));
    c.execute("INSERT INTO main." + bezeichner(tabelle.name) + " (" + ziele + ") SELECT " + werte +
              " FROM " + bezeichner(quelle) + "." + bezeichner(tabelle.name));
  }
}

}  // namespace orvel::daten
