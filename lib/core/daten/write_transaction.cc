#include "daten/write_transaction.h"

#include <sqlite3.h>

#include <cstring>

#include "daten/sicherung_abfragen.h"
#include "db/db_error.h"

namespace orvel::daten {

namespace {

// A restore on a worker holds the file: the program's own writes are turned away with the
// reason before they open a connection.
Database& frei(Database& database) {
  if (const auto& grund = database.writesBlocked()) throw db::DbError(SQLITE_BUSY, *grund, *grund);
  return database;
}

}  // namespace

WriteTransaction::WriteTransaction(Database& database)
    : _database(frei(database)), _connection(database.open()) {
  _beginnen();
}

WriteTransaction::WriteTransaction(Database& database, const std::string& anhangPfad,
                                   const std::string& anhangSchema)
    : _database(frei(database)), _connection(database.open()) {
  // ATTACH cannot run inside a transaction.
  anhaengen(_connection, anhangPfad, anhangSchema);
  _anhang = anhangSchema;
  _beginnen();
}

void WriteTransaction::_beginnen() {
  sqlite3_update_hook(_connection.handle(), &WriteTransaction::_gemeldet, this);
  try {
    _connection.execute("BEGIN IMMEDIATE");
  } catch (...) {
    _beenden();
    throw;
  }
  _offen = true;
}

WriteTransaction::~WriteTransaction() {
  if (_offen) sqlite3_exec(_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  _offen = false;
  _beenden();
}

void WriteTransaction::_beenden() {
  sqlite3_update_hook(_connection.handle(), nullptr, nullptr);
  if (!_anhang.empty()) {
    try {
      abhaengen(_connection, _anhang);
    } catch (const db::DbError&) {
      // The connection closes right after; the attachment goes with it.
    }
    _anhang.clear();
  }
}

void WriteTransaction::_gemeldet(void* selbst, int art, const char* schema, const char* tabelle,
                                 long long rowid) {
  // Only the program's own file counts; an attached source and SQLite's own tables do not.
  if (schema == nullptr || std::strcmp(schema, "main") != 0 || tabelle == nullptr) return;
  const auto table = tableNamed(tabelle);
  if (!table) return;
  const ChangeKind kind = art == SQLITE_INSERT   ? ChangeKind::insert
                          : art == SQLITE_DELETE ? ChangeKind::remove
                                                 : ChangeKind::update;
  Change& change = static_cast<WriteTransaction*>(selbst)->_change;
  // The identity a trigger gives a new row right after its insert is part of that insert: the
  // row is still one new row.
  if (kind == ChangeKind::update && !change.rows().empty() &&
      change.rows().back() == Change::Row{*table, ChangeKind::insert, rowid}) {
    return;
  }
  change.add(*table, kind, rowid);
}

void WriteTransaction::commit() {
  for (const auto& hook : _database.writeHooks()) hook->imSchreiben(*this, _change);
  _connection.execute("COMMIT");
  _offen = false;
  _beenden();
  const Change change = _change;
  for (const auto& hook : _database.writeHooks()) {
    try {
      hook->nachCommit(_database, change);
    } catch (const std::exception&) {
      // The change is committed; what the hook missed it catches up at the next start.
    }
  }
  if (!change.empty()) _database.changes().notify(change);
}

}  // namespace orvel::daten
