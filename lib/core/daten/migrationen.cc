#include "daten/migrationen.h"

#include <sqlite3.h>

#include "assets.h"

namespace orvel::daten {

namespace {

void skript(db::Connection& connection, const char* asset) {
  connection.executeScript(ladeAssetText(asset));
}

using db::bezeichner;

// Rebuilds a table under the declaration `neu` (the table's own name, every column of the
// program's), keeping every row with its id and every column of the file: one the declaration
// lacks is added with its declared type. Its indexes are made again as the file had them.
void bauNeu(db::Connection& c, const std::string& name, const std::string& neu) {
  std::vector<std::string> indizes;
  for (const db::Row& z :
       c.prepare("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql "
                 "IS NOT NULL")
           .query({name})) {
    indizes.push_back(z.text("sql"));
  }
  const std::string zwischen = name + "_neu";
  c.execute("DROP TABLE IF EXISTS " + bezeichner(zwischen));
  std::string deklaration = neu;
  deklaration.replace(deklaration.find(name), name.size(), bezeichner(zwischen));
  c.executeScript(deklaration);
  auto spalten = c.prepare("SELECT name, type FROM pragma_table_info(?)");
  std::vector<std::string> neueSpalten;
  for (const db::Row& z : spalten.query({zwischen})) neueSpalten.push_back(z.text("name"));
  std::string liste;
  for (const db::Row& z : spalten.query({name})) {
    const std::string spalte = z.text("name");
    bool da = false;
    for (const std::string& n : neueSpalten) {
      da = da || sqlite3_stricmp(n.c_str(), spalte.c_str()) == 0;
    }
    if (!da) {
      c.execute("ALTER TABLE " + bezeichner(zwischen) + " ADD COLUMN " + bezeichner(spalte) + " " +
                z.text("type"));
    }
    liste += (liste.empty() ? "" : ", ") + bezeichner(spalte);
  }
  c.execute("INSERT INTO " + bezeichner(zwischen) + " (" + liste + ") SELECT " + liste + " FROM " +
            bezeichner(name));
  c.execute("DROP TABLE " + bezeichner(name));
  c.execute("ALTER TABLE " + bezeichner(zwischen) + " RENAME TO " + bezeichner(name));
  for (const std::string& index : indizes) c.executeScript(index);
}

// The declarations of the tables whose ids are never handed out again; as in the scripts of
// migrations 1 and 3, with AUTOINCREMENT.
constexpr const char* kMitFortlaufenderNr[][2] = {
    {"Benutzer",
     "CREATE TABLE Benutzer (benutzer_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, vorname "
     "TEXT, nachname TEXT, strasse TEXT, ort TEXT, chorleiter INTEGER, organist INTEGER, pruefung "
     "TEXT, stufe INTEGER, stundenSatz REAL, pruefungsjahr INTEGER, berufstart INTEGER, telefon "
     "TEXT, email TEXT, bemerkung TEXT, sonstiges TEXT, benutzer_default INTEGER NOT NULL DEFAULT "
     "0)"},
    {"Gemeinde",
     "CREATE TABLE Gemeinde (gemeinde_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, strasse "
     "TEXT, ort TEXT, km TEXT, telefon TEXT, mobilfunk TEXT, email TEXT, taetigseit INTEGER, "
     "taetigals TEXT, vereinbarung TEXT, bemerkung TEXT, sonstiges TEXT, gemeindedefault INTEGER "
     "NOT NULL DEFAULT 0)"},
    {"EntgeltTabelle",
     "CREATE TABLE EntgeltTabelle (entgelt_id INTEGER PRIMARY KEY AUTOINCREMENT, gruppe TEXT, "
     "artDesDienstes TEXT, stundenFaktor REAL, backgroundcolor INTEGER, textcolor INTEGER, "
     "entgeltDefault INTEGER NOT NULL DEFAULT 0)"},
    {"Dienste",
     "CREATE TABLE Dienste (dienste_id INTEGER PRIMARY KEY AUTOINCREMENT, benutzer_id INTEGER, "
     "gemeinde_id INTEGER, entgelt_id INTEGER, datum_von INTEGER, datum_bis INTEGER, stundenGenau "
     "INTEGER, km TEXT, bemerkung TEXT)"},
    {"KalenderRegel",
     "CREATE TABLE KalenderRegel (regel_id INTEGER PRIMARY KEY AUTOINCREMENT, art TEXT NOT NULL, "
     "wort TEXT NOT NULL, ziel_id INTEGER NOT NULL, UNIQUE (art, wort))"},
};

}  // namespace

const std::vector<Migration>& migrationen() {
  static const std::vector<Migration> liste = {
      // The four tables and their indexes. Before the numbering this script ran at every start
      // and created what was missing; on a file of those versions it still does just that,
      // and tolerates the older variants it tolerated then.
      {1, [](db::Connection& c) { skript(c, "assets/orvel.sql"); }},
      // The tax year: a history of hourly rates (a file without one keeps its single rate as
      // valid since always), the musician's split of the allowance across employers, and the
      // allowance thresholds already announced.
      {2,
       [](db::Connection& c) {
         c.executeScript(
             "CREATE TABLE IF NOT EXISTS StundenSaetze ("
             " benutzer_id INTEGER NOT NULL, gueltig_ab INTEGER NOT NULL, satz REAL,"
             " PRIMARY KEY (benutzer_id, gueltig_ab));"
             "INSERT OR IGNORE INTO StundenSaetze (benutzer_id, gueltig_ab, satz)"
             " SELECT benutzer_id, 0, stundenSatz FROM Benutzer WHERE stundenSatz IS NOT NULL;"
             "CREATE TABLE IF NOT EXISTS FreibetragAufteilung ("
             " benutzer_id INTEGER NOT NULL, jahr INTEGER NOT NULL, gemeinde_id INTEGER NOT NULL,"
             " cent INTEGER NOT NULL, PRIMARY KEY (benutzer_id, jahr, gemeinde_id));"
             "CREATE TABLE IF NOT EXISTS FreibetragHinweise ("
             " benutzer_id INTEGER NOT NULL, jahr INTEGER NOT NULL, schwelle INTEGER NOT NULL,"
             " PRIMARY KEY (benutzer_id, jahr, schwelle));");
       }},
      // Where an imported service came from (calendar UID and occurrence), so that a second
      // import of the same calendar adds nothing; and the words the import learned to map to
      // an employer or a pay-rate item.
      {3, [](db::Connection& c) { skript(c, "assets/kalender.sql"); }},
      // The main screen counts the user's services and looks for the newest at every start: on
      // an index of the user alone (the row number is its last key) the newest is one step and
      // the count reads the narrowest entries, where the wide index cost 40 ms at 100,000.
      {4,
       [](db::Connection& c) {
         c.execute("CREATE INDEX IF NOT EXISTS idx_dienste_benutzer_nr ON Dienste (benutzer_id)");
       }},
      // Identities that are never handed out again: SQLite gives a new row the highest id plus
      // one, so a service deleted last left its id (and its calendar origin) to the next one.
      // With AUTOINCREMENT every id is new; every row keeps its own. Origins whose service is
      // gone now go with it. And the index of a user's services by begin, for the lists that
      // read them newest first and the year overview's years.
      {5,
       [](db::Connection& c) {
         for (const auto& [name, deklaration] : kMitFortlaufenderNr) bauNeu(c, name, deklaration);
         c.execute(
             "DELETE FROM KalenderHerkunft WHERE dienste_id NOT IN (SELECT dienste_id FROM "
             "Dienste)");
         c.execute(
             "CREATE INDEX IF NOT EXISTS idx_dienste_benutzer_beginn ON Dienste (benutzer_id, "
             "datum_von)");
       }},
      // Each parish names its services' Sundays and feasts in its own church's year; the
      // parishes already kept are Protestant until their form says otherwise.
      {6,
       [](db::Connection& c) {
         // A file that went back to an older number keeps its column and its choices.
         if (!c.select("SELECT 1 AS da FROM pragma_table_info('Gemeinde') WHERE name = "
                       "'kirchenjahr'")
                  .empty()) {
           return;
         }
         c.execute(
             "ALTER TABLE Gemeinde ADD COLUMN kirchenjahr TEXT NOT NULL DEFAULT 'evangelisch'");
       }},
      // One calendar occurrence is one service per user. Two windows that imported the same
      // file each booked it; of such twins the oldest keeps the origin. A younger twin that
      // equals it in every column is the same booking again and goes; one that was changed
      // since stays as a service of its own, without an origin, so that nothing typed is
      // lost. The origin table has no user column (the user is the service's), so a trigger
      // on both writes refuses a second origin of the user for the same UID and occurrence.
      {7,
       [](db::Connection& c) {
         c.executeScript(
             "CREATE TEMP TABLE zwilling AS"
             " SELECT h.dienste_id AS jung, (SELECT min(h2.dienste_id) FROM KalenderHerkunft h2"
             "   JOIN Dienste d2 ON d2.dienste_id = h2.dienste_id WHERE d2.benutzer_id IS"
             "   d.benutzer_id AND h2.uid = h.uid AND h2.recurrence_id = h.recurrence_id) AS alt"
             " FROM KalenderHerkunft h JOIN Dienste d ON d.dienste_id = h.dienste_id;"
             "DELETE FROM temp.zwilling WHERE jung = alt;"
             "DELETE FROM Dienste WHERE dienste_id IN (SELECT z.jung FROM temp.zwilling z"
             " JOIN Dienste j ON j.dienste_id = z.jung JOIN Dienste a ON a.dienste_id = z.alt"
             " WHERE j.benutzer_id IS a.benutzer_id AND j.gemeinde_id IS a.gemeinde_id AND"
             " j.entgelt_id IS a.entgelt_id AND j.datum_von IS a.datum_von AND j.datum_bis IS"
             " a.datum_bis AND j.stundenGenau IS a.stundenGenau AND j.km IS a.km AND"
             " j.bemerkung IS a.bemerkung);"
             "DELETE FROM KalenderHerkunft WHERE dienste_id IN (SELECT jung FROM temp.zwilling);"
             "DROP TABLE temp.zwilling;"
             "CREATE TRIGGER IF NOT EXISTS kalenderherkunft_einmal_je_benutzer BEFORE INSERT ON"
             " KalenderHerkunft WHEN EXISTS (SELECT 1 FROM KalenderHerkunft h JOIN Dienste d ON"
             " d.dienste_id = h.dienste_id JOIN Dienste n ON n.dienste_id = NEW.dienste_id WHERE"
             " h.uid = NEW.uid AND h.recurrence_id = NEW.recurrence_id AND d.benutzer_id IS"
             " n.benutzer_id AND h.dienste_id <> NEW.dienste_id)"
             " BEGIN SELECT RAISE(ABORT, 'Dieser Kalendertermin ist schon übernommen.'); END;"
             "CREATE TRIGGER IF NOT EXISTS kalenderherkunft_einmal_je_benutzer_aendern BEFORE "
             "UPDATE ON KalenderHerkunft WHEN EXISTS (SELECT 1 FROM KalenderHerkunft h JOIN Dienste d ON"
             " d.dienste_id = h.dienste_id JOIN Dienste n ON n.dienste_id = NEW.dienste_id WHERE"
             " h.uid = NEW.uid AND h.recurrence_id = NEW.recurrence_id AND d.benutzer_id IS"
             " n.benutzer_id AND h.dienste_id <> NEW.dienste_id)"
             " BEGIN SELECT RAISE(ABORT, 'Dieser Kalendertermin ist schon übernommen.'); END;");
       }},
      // An employer no longer played for is kept ("nicht mehr tätig") instead of deleted, so
      // that its services stay in the statements, the overview and the tax year.
      {8,
       [](db::Connection& c) {
         // A file whose version number was set back may have the column already.
         if (c.select("SELECT 1 FROM pragma_table_info('Gemeinde') WHERE name = "
                      "'nicht_mehr_taetig'")
                 .empty()) {
           c.execute(
               "ALTER TABLE Gemeinde ADD COLUMN nicht_mehr_taetig INTEGER NOT NULL DEFAULT 0");
         }
       }},
      // A parish's kilometre money: the rate in cents per km (none: it pays none) and whether
      // the way back is paid too. Parishes kept before it pay none, there and back.
      {9,
       [](db::Connection& c) {
         const auto fehlt = [&](const char* spalte) {
           return c.prepare("SELECT 1 FROM pragma_table_info('Gemeinde') WHERE name = ?")
               .query({std::string(spalte)})
               .empty();
         };
         if (fehlt("km_satz_cent")) {
           c.execute("ALTER TABLE Gemeinde ADD COLUMN km_satz_cent INTEGER");
         }
         if (fehlt("hin_und_zurueck")) {
           c.execute("ALTER TABLE Gemeinde ADD COLUMN hin_und_zurueck INTEGER NOT NULL DEFAULT 1");
         }
       }},
      // What was billed to whom: a record per exported statement or report form and each
      // service in it with the values it went out with, so that a later change is noticed.
      {10,
       [](db::Connection& c) {
         c.executeScript(
             "CREATE TABLE IF NOT EXISTS Abrechnungen (abrechnung_id INTEGER PRIMARY KEY "
             "AUTOINCREMENT, art TEXT NOT NULL DEFAULT 'abrechnung', benutzer_id INTEGER, "
             "gemeinde_id INTEGER, gemeinde_name TEXT NOT NULL DEFAULT '', von INTEGER, bis "
             "INTEGER, datei TEXT NOT NULL DEFAULT '', erstellt_am INTEGER NOT NULL DEFAULT 0, "
             "betrag INTEGER NOT NULL DEFAULT 0, km_geld INTEGER NOT NULL DEFAULT 0, status TEXT "
             "NOT NULL DEFAULT 'erstellt', status_am INTEGER, erinnerung_aus INTEGER NOT NULL "
             "DEFAULT 0, geaendert INTEGER NOT NULL DEFAULT 0);"
             "CREATE TABLE IF NOT EXISTS AbrechnungsDienste (abrechnung_id INTEGER NOT NULL, "
             "dienste_id INTEGER NOT NULL, gemeinde_id INTEGER, entgelt_id INTEGER, datum_von "
             "INTEGER, datum_bis INTEGER, stundenGenau INTEGER, km TEXT, bemerkung TEXT, "
             "PRIMARY KEY (abrechnung_id, dienste_id));"
             "CREATE INDEX IF NOT EXISTS idx_abrechnungsdienste_dienst ON AbrechnungsDienste "
             "(dienste_id);"
             "CREATE INDEX IF NOT EXISTS idx_abrechnungen_gemeinde ON Abrechnungen "
             "(gemeinde_id);");
       }},
      // Row numbers collide between two computers (a service saved on each while apart would
      // become one): the rows that others point to get an identity of their own, the same on
      // every computer, given at insert by a trigger whatever writes the row (a restore of an
      // older backup too). Local numbers stay local.
      {11,
       [](db::Connection& c) {
         static constexpr const char* kTabellen[][2] = {{"Benutzer", "benutzer_id"},
                                                        {"Gemeinde", "gemeinde_id"},
                                                        {"EntgeltTabelle", "entgelt_id"},
                                                        {"Dienste", "dienste_id"},
                                                        {"KalenderRegel", "regel_id"},
                                                        {"Abrechnungen", "abrechnung_id"}};
         // A version 4 UUID from SQLite's own random source.
         static constexpr const char* kNeu =
             "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
             "substr(hex(randomblob(2)), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) "
             "|| substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))";
         for (const auto& [tabelle, id] : kTabellen) {
           const std::string t = tabelle;
           if (c.select("SELECT 1 FROM pragma_table_info('" + t + "') WHERE name = 'uuid'")
                   .empty()) {
             c.execute("ALTER TABLE " + t + " ADD COLUMN uuid TEXT");
           }
           c.execute("UPDATE " + t + " SET uuid = " + kNeu + " WHERE uuid IS NULL");
           c.execute("CREATE UNIQUE INDEX IF NOT EXISTS " + t + "_uuid_eindeutig ON " + t +
                     " (uuid)");
           c.execute("CREATE TRIGGER IF NOT EXISTS " + t + "_uuid_neu AFTER INSERT ON " + t +
                     " WHEN NEW.uuid IS NULL BEGIN UPDATE " + t + " SET uuid = " + kNeu +
                     " WHERE " + id + " = NEW." + id + "; END");
         }
         // What the exchange with other computers keeps: this computer's own values (its id,
         // its clock), each row as last sent or taken with the clock of each of its fields (a
         // deleted row's last values too), the changes not yet written out, how far each other
         // computer was read, and the versions that lost a conflict.
         c.executeScript(
             "CREATE TABLE IF NOT EXISTS AbgleichEigen (schluessel TEXT PRIMARY KEY, wert TEXT);"
             "CREATE TABLE IF NOT EXISTS AbgleichZeile (tabelle TEXT NOT NULL, zeile INTEGER NOT "
             "NULL, schluessel TEXT NOT NULL, werte TEXT NOT NULL, uhren TEXT NOT NULL, geloescht "
             "TEXT, PRIMARY KEY (tabelle, zeile));"
             "CREATE INDEX IF NOT EXISTS idx_abgleichzeile_schluessel ON AbgleichZeile (tabelle, "
             "schluessel);"
             "CREATE TABLE IF NOT EXISTS AbgleichAusgang (folge INTEGER PRIMARY KEY "
             "AUTOINCREMENT, art TEXT NOT NULL, inhalt TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS AbgleichGelesen (rechner TEXT PRIMARY KEY, folge INTEGER "
             "NOT NULL);"
             "CREATE TABLE IF NOT EXISTS AbgleichKonflikt (konflikt_id INTEGER PRIMARY KEY "
             "AUTOINCREMENT, tabelle TEXT NOT NULL, schluessel TEXT NOT NULL, zeile INTEGER, art "
             "TEXT NOT NULL, hier TEXT NOT NULL, dort TEXT NOT NULL, rechner TEXT NOT NULL, "
             "zeitpunkt INTEGER NOT NULL, erledigt INTEGER NOT NULL DEFAULT 0);");
       }},
  };
  return liste;
}

int aktuelleSchemaVersion() { return migrationen().empty() ? 0 : migrationen().back().version; }

int schemaVersion(db::Connection& connection) {
  return static_cast<int>(connection.select("PRAGMA user_version").at(0).integer("user_version"));
}

SchemaZuNeu::SchemaZuNeu(int version, int bekannt)
    : db::DbError(SQLITE_ERROR,
                  "Datenbankversion " + std::to_string(version) + ", dieses Programm kennt bis " +
                      std::to_string(bekannt),
                  "Die Datenbank stammt von einer neueren Version von Orvel Dienst; diese "
                  "Version ändert sie nicht."),
      _version(version) {}

void migriere(db::Connection& connection) { migriere(connection, migrationen()); }

void migriere(db::Connection& connection, const std::vector<Migration>& liste) {
  const int bekannt = liste.empty() ? 0 : liste.back().version;
  const int version = schemaVersion(connection);
  if (version > bekannt) throw SchemaZuNeu(version, bekannt);
  if (version == bekannt) return;
  if (sqlite3_db_readonly(connection.handle(), "main") == 1) return;
  for (const Migration& migration : liste) {
    if (migration.version <= version) continue;
    db::Transaction transaktion(connection);
    // Another program may have run this step while this one waited for the write lock.
    const int jetzt = schemaVersion(connection);
    if (jetzt > bekannt) throw SchemaZuNeu(jetzt, bekannt);
    if (jetzt >= migration.version) continue;
    migration.schritt(connection);
    connection.execute("PRAGMA user_version = " + std::to_string(migration.version));
    transaktion.commit();
  }
}

}  // namespace orvel::daten
