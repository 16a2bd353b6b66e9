#include "daten/stammdaten_schreiben.h"

#include <sqlite3.h>

#include <string>

#include "daten/dienst_repository.h"
#include "db/connection.h"

namespace orvel::daten {

void setzeDefaultZeile(Database& database, const char* alleLoeschen, const char* setzen,
                       std::int64_t nr, bool flag) {
  WriteTransaction t(database);
  t.connection().execute(alleLoeschen, {std::int64_t{0}});
  t.connection().execute(setzen, {std::int64_t{flag ? 1 : 0}, nr});
  t.commit();
}

DeletedRows loescheZeileMitDiensten(Database& database, Table table,
                                    const LoeschAnweisungen& anweisungen, std::int64_t nr) {
  const DienstRepository::Bezug bezug = table == Table::Benutzer ? DienstRepository::Bezug::benutzer
                                        : table == Table::Gemeinde
                                            ? DienstRepository::Bezug::gemeinde
                                            : DienstRepository::Bezug::entgelt;
  WriteTransaction t(database);
  DeletedRows geloescht;
  keepRows(t.connection(), geloescht, table, anweisungen.zeileLesen, nr);
  DienstRepository::loeschenFuer(t, bezug, nr, geloescht);
  t.connection().execute(anweisungen.zeileLoeschen, {nr});
  t.commit();
  return geloescht;
}

void schreibeZeilenZurueck(WriteTransaction& t, Table table, const char* einfuegen,
                           const db::Rows& zeilen) {
  if (zeilen.empty()) return;
  const TableInfo& info = tableInfo(table);
  // The mark column's name comes from the program's own table list, never from a file.
  const bool markeVergeben = info.defaultColumn != nullptr &&
                             t.connection()
                                     .select(std::string("SELECT COUNT(*) AS n FROM ") + info.name +
                                             " WHERE " + info.defaultColumn + " = 1")
                                     .at(0)
                                     .integer("n") > 0;
  db::Statement schreiben = t.connection().prepare(einfuegen);
  for (const db::Row& zeile : zeilen) {
    std::vector<db::Value> werte;
    werte.reserve(info.columns.size());
    for (const char* spalte : info.columns) {
      db::Value wert = zeile.has(spalte) ? zeile.at(spalte) : db::Value{};
      if (markeVergeben && info.defaultColumn != nullptr &&
          std::string(spalte) == info.defaultColumn && wert == db::Value{std::int64_t{1}}) {
        wert = std::int64_t{0};
      }
      werte.push_back(std::move(wert));
    }
    try {
      schreiben.execute(werte);
    } catch (const db::DbError& e) {
      if (e.code() == SQLITE_CONSTRAINT_PRIMARYKEY) throw IdTakenError(e.code(), e.what());
      throw;
    }
  }
}

}  // namespace orvel::daten
