#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/tables.h"
#include "db/connection.h"

namespace orvel::daten {

// What a database holds, for the summary before a restore and the list of backups.
struct Bestand {
  std::int64_t benutzer = 0;
  std::int64_t dienstgeber = 0;
  std::int64_t verguetungen = 0;
  std::int64_t dienste = 0;
  // Beginning of the latest entry, epoch milliseconds; none without entries.
  std::optional<std::int64_t> letzterDienst;
};

struct TabellenSchema {
  const char* name;
  std::vector<const char*> spalten;
};

// The tables and the columns every screen reads (allTables()) but those a later migration added.
// Any file the migrations can bring up to date has at least these; indexes and further columns
// may differ.
const std::array<TabellenSchema, kTableCount>& benoetigteTabellen();

Bestand zaehleBestand(db::Connection& c);

// The declared column names of a table, empty when the table does not exist.
std::vector<std::string> spaltenDerTabelle(db::Connection& c, const std::string& tabelle);

// The first line of SQLite's integrity check: "ok" for a sound file.
std::string integritaetsPruefung(db::Connection& c);

// Starts a read transaction that holds the shared lock until the connection closes or
// leseEnde runs: a copy made inside it is one consistent state.
void leseAnfang(db::Connection& c);
void leseEnde(db::Connection& c);

// Takes the write lock of the database file without changing anything: no other program can
// begin a change until sperreFrei or closing, while reading stays possible. Fails with a busy
// error while another program is in the middle of a change.
void sperreSchreiben(db::Connection& c);
void sperreFrei(db::Connection& c);
// Commits what was written under sperreSchreiben.
void festschreiben(db::Connection& c);

// A copy that is written under a temporary name and synced by the caller needs neither a
// rollback journal nor SQLite's own syncs.
void ohneJournal(db::Connection& c);

// The live database keeps its changes in a rollback journal beside it: a file with a
// write-ahead log would depend on a second file that a copy or a rename can separate from it.
// Needs no other connection on a file that is in WAL mode now.
void mitRollbackJournal(db::Connection& c);
// "delete", "wal", … as SQLite names the mode.
std::string journalModus(db::Connection& c);

// A new, empty database of the program's own current schema at `pfad`, which must not exist
// or be empty. The one place that builds a fresh schema for a restore.
db::Connection neueDatenbank(const std::string& pfad);

// Makes the file readable as schema `name` of the connection, and takes it away again. Not
// inside a transaction.
void anhaengen(db::Connection& c, const std::string& pfad, const std::string& name);
void abhaengen(db::Connection& c, const std::string& name);

// Replaces every row of the four tables in the main database with the rows of the same
// tables in the attached schema `quelle`, and those of the calendar import's two tables (empty
// when the source has none). Columns both have are copied; a column the source
// lacks gets the main schema's default, as does a NULL the main schema does not allow. Runs
// inside the caller's transaction; reads the source's tables and views, writes nothing else.
void ersetzeZeilen(db::Connection& c, const std::string& quelle);

}  // namespace orvel::daten
