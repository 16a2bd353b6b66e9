#pragma once

#include <string>

#include "daten/change_notifier.h"
#include "daten/database.h"
#include "db/connection.h"

namespace orvel::daten {

// The one way a change reaches the database. It opens its connection through the Database,
// takes the write lock up front (BEGIN IMMEDIATE, so that a busy file fails before any change),
// lets the repositories run their statements on connection(), and notes every row any of them
// inserts, updates or deletes (SQLite reports each one, so no repository can forget to). At
// commit() the write hooks add what they keep, the transaction commits, and only then is
// everything it changed announced, once, on the Database's ChangeNotifier. Without commit()
// nothing is written and nothing announced.
//
// A statement that empties a whole table must carry a WHERE clause: SQLite deletes such rows
// without reporting them one by one.
class WriteTransaction {
 public:
  explicit WriteTransaction(Database& database);
  // With the file at `anhangPfad` readable as schema `anhangSchema` for the transaction's
  // statements (a restore copies its rows from there); it is attached before and detached after.
  WriteTransaction(Database& database, const std::string& anhangPfad,
                   const std::string& anhangSchema);
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction();

  db::Connection& connection() { return _connection; }
  Database& database() { return _database; }

  // A write that replaces every table (a restore): announced as Change::everythingReplaced().
  void everythingReplaced() { _change.addAll(Change::everythingReplaced()); }
  // What was written so far.
  const Change& change() const { return _change; }

  void commit();

 private:
  static void _gemeldet(void* selbst, int art, const char* schema, const char* tabelle,
                        long long rowid);
  void _beginnen();
  void _beenden();

  Database& _database;
  db::Connection _connection;
  std::string _anhang;
  Change _change;
  bool _offen = false;
};

}  // namespace orvel::daten
