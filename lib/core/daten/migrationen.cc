#include "daten/migrationen.h"

#include <sqlite3.h>

#include "assets.h"

namespace orvel::daten {

namespace {

void skript(db::Connection& connection, const char* asset) {
  connection.executeScript(ladeAssetText(asset));
}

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
