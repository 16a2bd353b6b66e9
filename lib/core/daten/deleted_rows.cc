#include "daten/deleted_rows.h"

#include <sqlite3.h>

#include <set>
#include <string>

#include "daten/benutzer_repository.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde_repository.h"
#include "daten/kalender_repository.h"
#include "db/connection.h"

namespace orvel::daten {

namespace {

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
  WriteTransaction t(database);
  // Each table's rows go back through its own repository, in the order they were kept.
  for (const DeletedRows::Part& part : deleted.parts) {
    if (part.rows.empty()) continue;
    switch (part.table) {
      case Table::Benutzer:
        BenutzerRepository::zurueckschreiben(t, part.rows);
        break;
      case Table::Gemeinde:
        GemeindeRepository::zurueckschreiben(t, part.rows);
        break;
      case Table::EntgeltTabelle:
        EntgeltRepository::zurueckschreiben(t, part.rows);
        break;
      case Table::Dienste:
        DienstRepository::zurueckschreiben(t, part.rows);
        break;
      case Table::KalenderHerkunft:
        KalenderRepository::herkunftZurueckschreiben(t, part.rows);
        break;
      case Table::StundenSaetze:
      case Table::FreibetragAufteilung:
      case Table::FreibetragHinweise:
      case Table::KalenderRegel:
      case Table::Abrechnungen:
      case Table::AbrechnungsDienste:
        // No delete keeps these.
        throw db::DbError(SQLITE_MISUSE,
                          std::string("Keine Rücknahme für ") + tableName(part.table));
    }
  }
  checkReferences(t.connection(), deleted);
  t.commit();
}

}  // namespace orvel::daten
