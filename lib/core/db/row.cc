/*
 * Reads values out of a result row without converting them. The getters that take a name go
 * through at(), which finds the position in the shared column index, and then check which
 * alternative the Value holds. A missing column or another type ends in a DbError with
 * SQLITE_MISMATCH.
 */
#include <sqlite3.h>

#include "db/db_error.h"
#include "db/row.h"

namespace orvel::db {

// ---------------------------------------------------------------- Row

bool Row::has(const std::string& column) const { return _columns->index.contains(column); }

const Value& Row::at(const std::string& column) const {
  auto it = _columns->index.find(column);
  if (it == _columns->index.end()) {
    throw DbError(SQLITE_MISMATCH, "Spalte " + column + " fehlt im Ergebnis");
  }
  // No bounds check here: whoever builds the Row must supply a value for each position in the
  // index.
  return _values[it->second];
}

const Value& Row::at(std::size_t position) const {
  if (position >= _values.size()) {
    throw DbError(SQLITE_RANGE, "Spaltenposition " + std::to_string(position) + " fehlt");
  }
  return _values[position];
}

namespace {
[[noreturn]] void typeMismatch(const std::string& column, const char* wanted, const Value& got) {
  throw DbError(SQLITE_MISMATCH, "Spalte " + column + ": " + wanted + " erwartet, " +
                                     typeName(got) + " gefunden");
}
}  // namespace

std::int64_t Row::integer(const std::string& column) const {
  const Value& v = at(column);
  if (auto* p = std::get_if<std::int64_t>(&v)) return *p;
  typeMismatch(column, "INTEGER", v);
}

// Only NULL gives nullopt; a missing column still throws in at() and a wrong type in integer().
std::optional<std::int64_t> Row::optInteger(const std::string& column) const {
  const Value& v = at(column);
  if (isNull(v)) return std::nullopt;
  return integer(column);
}

double Row::real(const std::string& column) const {
  const Value& v = at(column);
  // A stored integer 5 is held as int64 and throws here instead of becoming 5.0.
  if (auto* p = std::get_if<double>(&v)) return *p;
  typeMismatch(column, "REAL", v);
}

std::optional<double> Row::optReal(const std::string& column) const {
  const Value& v = at(column);
  if (isNull(v)) return std::nullopt;
  return real(column);
}

// The reference points into this row's own value, so it must not outlive the row.
const std::string& Row::text(const std::string& column) const {
  const Value& v = at(column);
  if (auto* p = std::get_if<std::string>(&v)) return *p;
  typeMismatch(column, "TEXT", v);
}

std::optional<std::string> Row::optText(const std::string& column) const {
  const Value& v = at(column);
  if (isNull(v)) return std::nullopt;
  return text(column);
}

}  // namespace orvel::db
