#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orvel::daten {

// Every table the program writes. The first four are its entities, which a backup must have
// and which everything that names them all (a delete kept for undo, the check of a backup, the
// count before a restore, the test of the schema) takes from allTables(); the tax year's and the
// calendar import's tables hang off them. A feature that adds a table adds it here (and to
// kJedeTabelle) and in a migration.
enum class Table {
  Benutzer,
  Gemeinde,
  EntgeltTabelle,
  Dienste,
  StundenSaetze,
  FreibetragAufteilung,
  FreibetragHinweise,
  KalenderHerkunft,
  KalenderRegel,
  Abrechnungen,
  AbrechnungsDienste,
};

inline constexpr std::array<Table, 11> kJedeTabelle = {
    Table::Benutzer,           Table::Gemeinde,
    Table::EntgeltTabelle,     Table::Dienste,
    Table::StundenSaetze,      Table::FreibetragAufteilung,
    Table::FreibetragHinweise, Table::KalenderHerkunft,
    Table::KalenderRegel,      Table::Abrechnungen,
    Table::AbrechnungsDienste};

// The name the schema gives the table.
const char* tableName(Table table);
// The table of that name; none for a name that is not one of the program's tables.
std::optional<Table> tableNamed(std::string_view name);

struct TableInfo {
  Table table;
  const char* name;
  const char* idColumn;
  // The list's default mark; none for the services.
  const char* defaultColumn;
  // Every column the program reads or writes, in the order the schema declares them.
  std::vector<const char*> columns;
  // Those of them a later migration added: a backup written before it lacks them, and its
  // restore gives them their declared default.
  std::vector<const char*> addedColumns = {};
};

inline constexpr std::size_t kTableCount = 4;

// The entities, in the order rows are written back: the rows a service points to come first.
const std::array<TableInfo, kTableCount>& allTables();
// Only for the entities.
const TableInfo& tableInfo(Table table);

}  // namespace orvel::daten
