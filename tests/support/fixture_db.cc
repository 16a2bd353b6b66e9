/*
 * Sets up the program's own database for a test and fills it with rows whose unimportant columns
 * hold fixed values. A test starts with frischeDatenbank, opens a connection and inserts users,
 * parishes and rates first, because a service row needs the ids that those inserts return.
 */
#include "fixture_db.h"

#include <filesystem>

#include "assets.h"
#include "daten/database.h"
#include "start.h"
#include "vars_und_consts.h"

namespace orvel::test {

void frischeDatenbank() {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  // Removing a file that does not exist is no error, so the first run works too. It has to happen
  // before the preparation, or old rows would remain.
  std::filesystem::remove(datenbank());
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
}

db::Connection verbindung() { return daten::Database::inDocumentsFolder().open(); }

// The name also fills other columns: "Anna" gives "Vorname Anna" and "Nachname Anna". The default
// flag is stored as given, and this statement changes no other row.
std::int64_t fuegeBenutzerEin(db::Connection& c, const std::string& name, int istDefault) {
  c.execute(
      "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort, chorleiter, organist, "
      "pruefung, telefon, email, bemerkung, sonstiges, benutzer_default) "
      "VALUES (?, ?, ?, ?, ?, 0, 1, ?, '', '', '', '', ?)",
      {name, "Vorname " + name, "Nachname " + name, "Domplatz 1", "12345 Sandmark", "C-Prüfung",
       std::int64_t{istDefault}});
  return c.lastInsertRowId();
}

// `km` is passed as text, not as a number.
std::int64_t fuegeGemeindeEin(db::Connection& c, const std::string& name, const std::string& km,
                              const std::string& bemerkung, int istDefault) {
  c.execute(
      "INSERT INTO Gemeinde (name, strasse, ort, km, telefon, mobilfunk, email, taetigals, "
      "vereinbarung, bemerkung, sonstiges, gemeindedefault) "
      "VALUES (?, 'Kirchweg 2', '54321 Hollweide', ?, '', '', '', '', '', ?, '', ?)",
      {name, km, bemerkung, std::int64_t{istDefault}});
  return c.lastInsertRowId();
}

std::int64_t fuegeEntgeltEin(db::Connection& c, const std::string& gruppe, const std::string& art,
                             double faktor, int istDefault) {
  c.execute(
      "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, entgeltDefault) "
      "VALUES (?, ?, ?, ?)",
      {gruppe, art, faktor, std::int64_t{istDefault}});
  return c.lastInsertRowId();
}

// The exact duration is derived as bis - von, in the unit of the two times: 1000 and 4600 store
// 3600. The order is not checked, so an earlier end stores a negative duration.
std::int64_t fuegeDienstEin(db::Connection& c, std::int64_t benutzer, std::int64_t gemeinde,
                            std::int64_t entgelt, std::int64_t von, std::int64_t bis,
                            const std::string& km, const std::string& bemerkung) {
  c.execute(
      "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
      "stundenGenau, km, bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {benutzer, gemeinde, entgelt, von, bis, bis - von, km, bemerkung});
  return c.lastInsertRowId();
}

// count(*) yields one row even for an empty table, so reading row 0 is valid.
std::int64_t zaehle(db::Connection& c, const std::string& tabelle) {
  // Table names come from the tests themselves, never from input.
  return c.select("SELECT count(*) AS n FROM " + tabelle)[0].integer("n");
}

}  // namespace orvel::test
