#pragma once

#include <cstdint>

#include "daten/deleted_rows.h"
#include "daten/write_transaction.h"

namespace orvel::daten {

// The writes that users, employers and pay-rate items share; the repositories give their own
// statements, so that each table's statements stay in its repository.

// At most one default row: every mark cleared (the statement takes 0), then the row's set, in one
// transaction so that a failure in between does not leave the table without a default.
void setzeDefaultZeile(Database& database, const char* alleLoeschen, const char* setzen,
                       std::int64_t nr, bool flag);

// The statements of a delete-with-entries; each takes the row's identifier as its one "?".
struct LoeschAnweisungen {
  const char* zeileLesen;
  const char* zeileLoeschen;
};

// The row's entries (DienstRepository, with their calendar origins) and the row together or not
// at all, so that no entry is left behind that points at a row which no longer exists. What
// went is read in the same transaction and handed back, so that the delete can be undone.
DeletedRows loescheZeileMitDiensten(Database& database, Table table,
                                    const LoeschAnweisungen& anweisungen, std::int64_t nr);

// Writes rows back as a delete kept them (`einfuegen` names every column of the table's
// TableInfo in its order; a column the row lacks is written as NULL). A row of a list that had
// the default mark gets it back only while no other row of its table has taken the mark
// meanwhile. Throws IdTakenError when an id is taken.
void schreibeZeilenZurueck(WriteTransaction& t, Table table, const char* einfuegen,
                           const db::Rows& zeilen);

}  // namespace orvel::daten
