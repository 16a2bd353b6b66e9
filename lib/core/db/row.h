#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/value.h"

namespace orvel::db {

struct Columns {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> index;  // first column of each name wins
};

// One result row. Values are fetched by exact, case-sensitive column name; a value of
// another storage class than the one asked for is an error of the reading operation,
// so a screen never shows half-converted data.
class Row {
 public:
  Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
      : _columns(std::move(columns)), _values(std::move(values)) {}

  bool has(const std::string& column) const;
  const Value& at(const std::string& column) const;
  const Value& at(std::size_t position) const;
  std::size_t size() const { return _values.size(); }
  const std::vector<std::string>& columnNames() const { return _columns->names; }

  std::int64_t integer(const std::string& column) const;
  std::optional<std::int64_t> optInteger(const std::string& column) const;
  double real(const std::string& column) const;
  std::optional<double> optReal(const std::string& column) const;
  const std::string& text(const std::string& column) const;
  std::optional<std::string> optText(const std::string& column) const;

 private:
  std::shared_ptr<const Columns> _columns;
  std::vector<Value> _values;
};

using Rows = std::vector<Row>;

}  // namespace orvel::db
