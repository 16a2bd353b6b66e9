#include "daten/deleted_rows.h"

#include <sqlite3.h>

#include <set>
#include <string>

#include "db/connection.h"

namespace orvel::daten {

namespace {

// The column names come from the database's own answer to SELECT *, not from anything typed;
// quoted all the same, so that no name can be read as SQL.
std::string quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

std::string insertStatement(const char* table, const std::vector<std::string>& columns) {
  std::string sql = std::string("INSERT INTO ") + table + " (";
  std::string values;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) {
      sql += ", ";
      values += ", ";
    }
    sql += quoted(columns[i]);
    values += "?";
  }
  return sql + ") VALUES (" + values + ")";
}

bool markTaken(db::Connection& connection, const TableInfo& t) {
  const std::string sql = std::string("SELECT COUNT(*) AS n FROM ") + t.name + " WHERE " +
                          quoted(t.defaultColumn) + " = 1";
  return connection.select(sql).at(0).integer("n") > 0;
}

// Every user, employer and pay-rate item the written-back services point to must exist once
// all parts are written, whether it stayed or came back with them. Asked inside the restore's
// transaction, so that nothing can take a row away between the check and the commit.
void checkReferences(db::Connection& connection, const DeletedRows& deleted) {
  struct Reference {
    const char* column;
    const char* selection;
    const char* reason;
  };
  static const Reference references[] = {
      {"benutzer_id", "SELECT 1 FROM Benutzer WHERE benutzer_id = ?",
       "Der Benutzer des Diensteinsatzes wurde inzwischen gelöscht."},
      {"gemeinde_id", "SELECT 1 FROM Gemeinde WHERE gemeinde_id = ?",
       "Der Dienstgeber des Diensteinsatzes wurde inzwischen gelöscht."},
      {"entgelt_id", "SELECT 1 FROM EntgeltTabelle WHERE entgelt_id = ?",
       "Die Vergütung des Diensteinsatzes wurde inzwischen gelöscht."},
  };
  for (const Reference& reference : references) {
    std::set<std::int64_t> ids;
    for (const DeletedRows::Part& part : deleted.parts) {
      if (part.table != Table::Dienste) continue;
      for (const db::Row& row : part.rows) {
        // A service stored without one was shown nowhere before; it comes back as it was.
        if (auto id = row.optInteger(reference.column)) ids.insert(*id);
      }
    }
    if (ids.empty()) continue;
    auto exists = connection.prepare(reference.selection);
    for (std::int64_t id : ids) {
      if (exists.query({id}).empty()) {
        throw MissingReferenceError(SQLITE_CONSTRAINT_FOREIGNKEY, reference.reason);
      }
    }
  }
}

}  // namespace

bool DeletedRows::empty() const {
  for (const Part& p : parts) {
    if (!p.rows.empty()) return false;
  }
  return true;
}

std::size_t DeletedRows::count(Table table) const {
  std::size_t n = 0;
  for (const Part& p : parts) {
    if (p.table == table) n += p.rows.size();
  }
  return n;
}

void keepRows(db::Connection& connection, DeletedRows& deleted, Table table, const char* selection,
              std::int64_t id) {
  db::Rows rows = connection.prepare(selection).query({id});
  if (!rows.empty()) deleted.parts.push_back({table, std::move(rows)});
}

void restore(Database& database, const DeletedRows& deleted) {
  if (deleted.empty()) return;
  auto connection = database.open();
  db::Transaction transaction(connection);
  std::vector<Change> changes;
  for (const DeletedRows::Part& part : deleted.parts) {
    if (part.rows.empty()) continue;
    const TableInfo& t = tableInfo(part.table);
    const std::vector<std::string>& columns = part.rows.front().columnNames();
    std::size_t markColumn = columns.size();
    for (std::size_t i = 0; t.defaultColumn && i < columns.size(); ++i) {
      if (columns[i] == t.defaultColumn) markColumn = i;
    }
    const bool clearMark = markColumn < columns.size() && markTaken(connection, t);
    auto insert = connection.prepare(insertStatement(t.name, columns));
    Change change{part.table, {}};
    for (const db::Row& row : part.rows) {
      std::vector<db::Value> values;
      values.reserve(row.size());
      for (std::size_t i = 0; i < row.size(); ++i) values.push_back(row.at(i));
      if (clearMark && values[markColumn] == db::Value{std::int64_t{1}}) {
        values[markColumn] = std::int64_t{0};
      }
      try {
        insert.execute(values);
      } catch (const db::DbError& e) {
        if (e.code() == SQLITE_CONSTRAINT_PRIMARYKEY) throw IdTakenError(e.code(), e.what());
        throw;
      }
      change.ids.push_back(row.integer(t.idColumn));
    }
    changes.push_back(std::move(change));
  }
  checkReferences(connection, deleted);
  transaction.commit();
  for (const Change& c : changes) database.changes().notify(c);
}

}  // namespace orvel::daten
