#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/row.h"
#include "db/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvel::db {

class Connection;

// The row a statement stands on while each() runs, read by position without being copied.
// A value of another storage class than the one asked for is an error, as with Row.
class Cursor {
 public:
  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  // A REAL; anything else is an error, as with Row::real.
  double real(int column) const;
  // Valid until the next row.
  std::string_view text(int column) const;

 private:
  friend class Statement;
  explicit Cursor(sqlite3_stmt* stmt) : _stmt(stmt) {}
  [[noreturn]] void _mismatch(int column, const char* wanted) const;
  sqlite3_stmt* _stmt;
};

// A prepared statement that can be executed many times; finalized by its destructor.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds the values to the positional parameters in order and runs the statement to its end.
  void execute(const std::vector<Value>& values);
  // Binds and runs a selection, returning all rows.
  Rows query(const std::vector<Value>& values = {});
  // Binds and runs a selection, handing each row to `row` as it comes: for results too large
  // to be held as Rows first.
  void each(const std::vector<Value>& values, const std::function<void(const Cursor&)>& row);

 private:
  friend class Connection;
  Statement(sqlite3* db, sqlite3_stmt* stmt) : _db(db), _stmt(stmt) {}
  void _bind(const std::vector<Value>& values);
  bool _isWrite() const;
  sqlite3* _db;
  sqlite3_stmt* _stmt;
};

// One connection for one operation. The destructor always closes it, also after an error.
class Connection {
 public:
  // How long a statement waits for another process's lock before it fails.
  static constexpr int kBusyTimeoutMs = 10000;
  // Changes the wait for connections opened afterwards. Only tests lower it, so that a
  // database they locked on purpose fails at once instead of after kBusyTimeoutMs.
  static void setBusyTimeoutMs(int ms);
  static int busyTimeoutMs();

  // Opens the file for reading and writing, creating it when missing.
  static Connection open(const std::string& path);
  // Opens an existing file for reading only; never creates one and never writes, so that a
  // file on a read-only medium or a backup under inspection stays as it is.
  static Connection openReadOnly(const std::string& path);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs one selection of constant text; every value it needs is bound to a "?", in order.
  Rows select(const std::string& sql, const std::vector<Value>& values = {});
  Statement prepare(const std::string& sql);
  // Prepare, bind, run and finalize one statement.
  void execute(const std::string& sql, const std::vector<Value>& values = {});
  // Runs every statement of a script, in order.
  void executeScript(const std::string& script);

  std::int64_t lastInsertRowId() const;
  int changes() const;

  sqlite3* handle() const { return _db; }

 private:
  explicit Connection(sqlite3* db) : _db(db) {}
  sqlite3* _db;
};

// Writes that belong together. Rolls back unless committed; the destructor never throws.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void commit();

 private:
  Connection& _connection;
  bool _done = false;
};

[[noreturn]] void throwError(sqlite3* db, int code, const std::string& context);

// A table, column or schema name as SQL text, in double quotes, so that no name can be read as
// SQL. Only for names the program takes from its own tables or SQLite's answers.
std::string bezeichner(const std::string& name);

}  // namespace orvel::db
