#include "daten/sicherung_abfragen.h"

#include <sqlite3.h>

#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "assets.h"
#include "daten/migrationen.h"

namespace orvel::daten {

const std::array<TabellenSchema, kTableCount>& benoetigteTabellen() {
  static const std::array<TabellenSchema, kTableCount> tabellen = [] {
    std::array<TabellenSchema, kTableCount> liste;
    for (std::size_t i = 0; i < kTableCount; ++i) {
      const TableInfo& info = allTables()[i];
      std::vector<const char*> spalten;
      for (const char* spalte : info.columns) {
        bool spaeter = false;
        for (const char* neu : info.addedColumns)
          spaeter = spaeter || std::string_view(neu) == spalte;
        if (!spaeter) spalten.push_back(spalte);
      }
      liste[i] = {info.name, std::move(spalten)};
    }
    return liste;
  }();
  return tabellen;
}

Bestand zaehleBestand(db::Connection& c) {
  const auto anzahl = [](Table table, const char* als) {
    return std::string("(SELECT count(*) FROM ") + tableInfo(table).name + ") AS " + als;
  };
  const auto zeilen = c.select(
      "SELECT " + anzahl(Table::Benutzer, "benutzer") + ", " +
      anzahl(Table::Gemeinde, "dienstgeber") + ", " +
      anzahl(Table::EntgeltTabelle, "verguetungen") + ", " + anzahl(Table::Dienste, "dienste") +
      ", (SELECT max(datum_von) FROM " + tableInfo(Table::Dienste).name + ") AS letzter");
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
  db::Connection c = db::Connection::open(pfad);
  try {
    migriere(c);
  } catch (const AssetFehler& e) {
    throw db::DbError(SQLITE_ERROR, e.what());
  }
  return c;
}

namespace {

using db::bezeichner;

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
  // The tax year's records belong to the users just replaced: a backup that has them brings
  // its own, one from before them starts each user's rate history with the rate it holds.
  for (const char* name : {"StundenSaetze", "FreibetragAufteilung", "FreibetragHinweise"}) {
    c.execute(std::string("DELETE FROM main.") + name);
    if (!c.select("SELECT 1 FROM " + bezeichner(quelle) +
                      ".sqlite_master WHERE type = 'table' AND name = ?",
                  {std::string(name)})
             .empty()) {
      c.execute(std::string("INSERT OR IGNORE INTO main.") + name + " SELECT * FROM " +
                bezeichner(quelle) + "." + name);
    }
  }
  c.execute(
      "INSERT OR IGNORE INTO main.StundenSaetze (benutzer_id, gueltig_ab, satz)"
      " SELECT benutzer_id, 0, stundenSatz FROM main.Benutzer b WHERE stundenSatz IS NOT NULL"
      " AND NOT EXISTS (SELECT 1 FROM main.StundenSaetze s WHERE s.benutzer_id = b.benutzer_id)");
  // The calendar import's origins name services by number, its learned words employers and
  // items: they go with the rows they name. A backup from before them leaves them empty, so
  // that no origin points at a service it never was.
  const auto hat = [&](const std::string& schema, const char* name) {
    return c.select("SELECT count(*) AS n FROM " + bezeichner(schema) +
                        ".sqlite_master WHERE type = 'table' AND name = ?",
                    {std::string(name)})
               .at(0)
               .integer("n") > 0;
  };
  // A backup of a file that booked one occurrence twice for a user brings the oldest origin
  // of the twins; the younger service stays, as the migration leaves a changed twin.
  const std::string nurAeltesteHerkunft =
      " h WHERE NOT EXISTS (SELECT 1 FROM " + bezeichner(quelle) +
      ".KalenderHerkunft h2 JOIN main.Dienste d2 ON d2.dienste_id = h2.dienste_id JOIN "
      "main.Dienste d ON d.dienste_id = h.dienste_id WHERE h2.uid = h.uid AND h2.recurrence_id = "
      "h.recurrence_id AND d2.benutzer_id IS d.benutzer_id AND h2.dienste_id < h.dienste_id)";
  for (const auto& [name, spalten, filter] :
       {std::tuple{"KalenderHerkunft", "dienste_id, uid, recurrence_id, beginn",
                   nurAeltesteHerkunft},
        std::tuple{"KalenderRegel", "regel_id, art, wort, ziel_id", std::string()}}) {
    if (!hat("main", name)) continue;
    c.execute(std::string("DELETE FROM main.") + bezeichner(name));
    if (hat(quelle, name)) {
      c.execute("INSERT INTO main." + bezeichner(name) + " (" + spalten + ") SELECT " + spalten +
                " FROM " + bezeichner(quelle) + "." + bezeichner(name) + filter);
    }
  }
  // The records of what was billed come with a backup that has them. One from before them
  // keeps this file's records: they tell of files that went out, and the write hook compares
  // each record's services with the services restored.
  for (const auto& [name, spalten] :
       {std::pair{"Abrechnungen",
                  "abrechnung_id, art, benutzer_id, gemeinde_id, gemeinde_name, von, bis, datei, "
                  "erstellt_am, betrag, km_geld, status, status_am, erinnerung_aus, geaendert"},
        std::pair{"AbrechnungsDienste",
                  "abrechnung_id, dienste_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
                  "stundenGenau, km, bemerkung"}}) {
    if (!hat("main", name) || !hat(quelle, name)) continue;
    c.execute(std::string("DELETE FROM main.") + bezeichner(name) + " WHERE 1");
    c.execute("INSERT INTO main." + bezeichner(name) + " (" + spalten + ") SELECT " + spalten +
              " FROM " + bezeichner(quelle) + "." + bezeichner(name));
  }
  // No id is handed out again: each table's sequence stays at the higher of the live one
  // (SQLite never lowers it) and the one the backup had reached, deleted rows included.
  if (hat(quelle, "sqlite_sequence")) {
    c.execute("UPDATE main.sqlite_sequence SET seq = max(seq, (SELECT q.seq FROM " +
              bezeichner(quelle) +
              ".sqlite_sequence q WHERE q.name = main.sqlite_sequence.name)) WHERE name IN "
              "(SELECT name FROM " +
              bezeichner(quelle) + ".sqlite_sequence)");
  }
}

}  // namespace orvel::daten
