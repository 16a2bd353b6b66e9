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

// The tables and the columns every screen reads (allTables()). Any file the migrations can
// bring up to date has at least these; indexes and further columns may differ.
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

// A copy that is written under a temporary name and synced by the caller needs neither a
// rollback journal nor SQLite's own syncs.
void ohneJournal(db::Connection& c);

}  // namespace orvel::daten
