#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace orvel::daten {

// The program's tables. Everything that names them all (a change, a delete kept for undo,
// the check of a backup, the count before a restore, the test of the schema) derives from
// the one list below; a feature that adds a table adds it here and in a migration.
enum class Table { Benutzer, Gemeinde, EntgeltTabelle, Dienste };

struct TableInfo {
  Table table;
  const char* name;
  const char* idColumn;
  // The list's default mark; none for the services.
  const char* defaultColumn;
  // Every column the program reads or writes, in the order the schema declares them.
  std::vector<const char*> columns;
};

inline constexpr std::size_t kTableCount = 4;

// In the order rows are written back: the rows a service points to come first.
const std::array<TableInfo, kTableCount>& allTables();
const TableInfo& tableInfo(Table table);

}  // namespace orvel::daten
