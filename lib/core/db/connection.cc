#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "db/connection.h"
#include "db/db_error.h"

namespace orvel::db {

// ---------------------------------------------------------------- Statement

Statement::Statement(Statement&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _stmt(std::exchange(other._stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (_stmt) sqlite3_finalize(_stmt);
    _db = std::exchange(other._db, nullptr);
    _stmt = std::exchange(other._stmt, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  if (_stmt) sqlite3_finalize(_stmt);
}

void Statement::_bind(const std::vector<Value>& values) {
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
  const int expected = sqlite3_bind_parameter_count(_stmt);
  if (static_cast<int>(values.size()) != expected) {
    throw DbError(SQLITE_RANGE, "Anweisung erwartet " + std::to_string(expected) +
                                    " Werte, erhalten " + std::to_string(values.size()));
  }
  for (int i = 0; i < expected; ++i) {
    const Value& v = values[static_cast<std::size_t>(i)];
    int rc = SQLITE_OK;
    if (isNull(v)) {
      rc = sqlite3_bind_null(_stmt, i + 1);
    } else if (auto* n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(_stmt, i + 1, *n);
    } else if (auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(_stmt, i + 1, *d);
    } else {
      const auto& s = std::get<std::string>(v);
      rc = sqlite3_bind_text64(_stmt, i + 1, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) throwError(_db, rc, "Wert binden");
  }
}

bool Statement::_isWrite() const {
  // Only row changes get their own transaction; BEGIN, COMMIT and schema statements run as is.
  if (sqlite3_stmt_readonly(_stmt)) return false;
  const char* sql = sqlite3_sql(_stmt);
  while (sql && (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')) ++sql;
  for (const char* word : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
    if (sql && sqlite3_strnicmp(sql, word, static_cast<int>(std::strlen(word))) == 0) return true;
  }
  return false;
}

void Statement::execute(const std::vector<Value>& values) {
  _bind(values);
  // A lone write takes the write lock up front. Without that, SQLite upgrades a read lock to
  // a write lock mid-statement, and when another process holds the write lock it gives up at
  // once instead of waiting (the busy handler would risk a deadlock there).
  const bool ownTransaction = sqlite3_get_autocommit(_db) && _isWrite();
  if (ownTransaction) {
    const int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwError(_db, rc, "Schreibsperre holen");
  }
  int rc;
  while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    const std::string message = std::string("Anweisung ausführen: ") + sqlite3_errmsg(_db);
    sqlite3_reset(_stmt);
    if (ownTransaction) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw DbError(rc, message);
  }
  sqlite3_reset(_stmt);
  if (ownTransaction) {
    const int committed = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (committed != SQLITE_OK) {
      sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
      throwError(_db, committed, "Änderung festschreiben");
    }
  }
}

Rows Statement::query(const std::vector<Value>& values) {
  _bind(values);
  auto columns = std::make_shared<Columns>();
  const int count = sqlite3_column_count(_stmt);
  for (int i = 0; i < count; ++i) {
    std::string name = sqlite3_column_name(_stmt, i);
    columns->index.emplace(name, static_cast<std::size_t>(i));
    columns->names.push_back(std::move(name));
  }
  std::shared_ptr<const Columns> shared = columns;
  Rows rows;
  int rc;
  while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) {
    std::vector<Value> values_;
    values_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      switch (sqlite3_column_type(_stmt, i)) {
        case SQLITE_INTEGER:
          values_.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(_stmt, i)));
          break;
        case SQLITE_FLOAT:
          values_.emplace_back(sqlite3_column_double(_stmt, i));
          break;
        case SQLITE_NULL:
          values_.emplace_back(std::monostate{});
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, i));
          const int bytes = sqlite3_column_bytes(_stmt, i);
          values_.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(bytes)));
        }
      }
    }
    rows.emplace_back(shared, std::move(values_));
  }
  if (rc != SQLITE_DONE) {
    sqlite3_reset(_stmt);
    throwError(_db, rc, "Abfrage ausführen");
  }
  sqlite3_reset(_stmt);
  return rows;
}

void Statement::each(const std::vector<Value>& values,
                     const std::function<void(const Cursor&)>& row) {
  _bind(values);
  const Cursor cursor(_stmt);
  int rc;
  try {
    while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) row(cursor);
  } catch (...) {
    sqlite3_reset(_stmt);
    throw;
  }
  if (rc != SQLITE_DONE) {
    sqlite3_reset(_stmt);
    throwError(_db, rc, "Abfrage ausführen");
  }
  sqlite3_reset(_stmt);
}

// ---------------------------------------------------------------- Cursor

void Cursor::_mismatch(int column, const char* wanted) const {
  const char* name = sqlite3_column_name(_stmt, column);
  const char* gefunden = "NULL";
  switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_INTEGER:
      gefunden = "INTEGER";
      break;
    case SQLITE_FLOAT:
      gefunden = "REAL";
      break;
    case SQLITE_TEXT:
      gefunden = "TEXT";
      break;
    case SQLITE_BLOB:
      gefunden = "BLOB";
      break;
  }
  throw DbError(SQLITE_MISMATCH, std::string("Spalte ") + (name ? name : "?") + ": " + wanted +
                                     " erwartet, " + gefunden + " gefunden");
}

bool Cursor::isNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }

std::int64_t Cursor::integer(int column) const {
  if (sqlite3_column_type(_stmt, column) != SQLITE_INTEGER) _mismatch(column, "INTEGER");
  return sqlite3_column_int64(_stmt, column);
}

double Cursor::real(int column) const {
  if (sqlite3_column_type(_stmt, column) != SQLITE_FLOAT) _mismatch(column, "REAL");
  return sqlite3_column_double(_stmt, column);
}

std::string_view Cursor::text(int column) const {
  // As in Row, a BLOB reads as its bytes.
  const int art = sqlite3_column_type(_stmt, column);
  if (art != SQLITE_TEXT && art != SQLITE_BLOB) _mismatch(column, "TEXT");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
  return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))};
}

// ---------------------------------------------------------------- Connection

namespace {
int gBusyTimeoutMs = Connection::kBusyTimeoutMs;
}

void Connection::setBusyTimeoutMs(int ms) { gBusyTimeoutMs = ms; }

int Connection::busyTimeoutMs() { return gBusyTimeoutMs; }

Connection Connection::open(const std::string& path) {
  sqlite3* db = nullptr;
  // A connection lives for one operation on one thread, so SQLite's own per-call locking
  // would only cost time (a lock and unlock around every column read).
  const int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message =
        "Datenbank " + path + " öffnen: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw DbError(rc, message);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, gBusyTimeoutMs);
  return Connection(db);
}

Connection Connection::openReadOnly(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message =
        "Datenbank " + path + " lesen: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw DbError(rc, message);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, gBusyTimeoutMs);
  return Connection(db);
}

Connection::Connection(Connection&& other) noexcept : _db(std::exchange(other._db, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (_db) sqlite3_close_v2(_db);
    _db = std::exchange(other._db, nullptr);
  }
  return *this;
}

Connection::~Connection() {
  // close_v2 defers the close until every statement is finalized, so it cannot fail here.
  if (_db) sqlite3_close_v2(_db);
}

Statement Connection::prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc =
      sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throwError(_db, rc, "Anweisung vorbereiten");
  }
  if (stmt == nullptr) throw DbError(SQLITE_MISUSE, "Leere Anweisung");
  return Statement(_db, stmt);
}

Rows Connection::select(const std::string& sql, const std::vector<Value>& values) {
  return prepare(sql).query(values);
}

void Connection::execute(const std::string& sql, const std::vector<Value>& values) {
  prepare(sql).execute(values);
}

void Connection::executeScript(const std::string& script) {
  char* error = nullptr;
  const int rc = sqlite3_exec(_db, script.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = "Skript ausführen: ";
    message += error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw DbError(rc, message);
  }
}

std::int64_t Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(_db); }

int Connection::changes() const { return sqlite3_changes(_db); }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& connection) : _connection(connection) {
  // IMMEDIATE takes the write lock up front: a busy database fails here, before any change.
  _connection.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!_done) sqlite3_exec(_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  _connection.execute("COMMIT");
  _done = true;
}

std::string bezeichner(const std::string& name) {
  std::string text = "\"";
  for (char z : name) {
    if (z == '"') text += '"';
    text += z;
  }
  return text + "\"";
}

}  // namespace orvel::db
