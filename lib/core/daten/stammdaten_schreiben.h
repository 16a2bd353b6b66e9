#pragma once

#include <cstdint>

#include "daten/change_notifier.h"
#include "daten/database.h"
#include "daten/deleted_rows.h"

namespace orvel::daten {

// The two writes that users, employers and pay-rate items share; the repositories give their own
// statements.

// At most one default row: every mark cleared (the statement takes 0), then the row's set, in one
// transaction so that a failure in between does not leave the table without a default.
void setzeDefaultZeile(Database& database, Table table, const char* alleLoeschen,
                       const char* setzen, std::int64_t nr, bool flag);

// The statements of a delete-with-entries; each takes the row's identifier as its one "?".
struct LoeschAnweisungen {
  const char* zeileLesen;
  const char* diensteLesen;
  const char* diensteLoeschen;
  const char* zeileLoeschen;
};

// The row's entries and the row together or not at all, so that no entry is left behind that
// points at a row which no longer exists. What went is read in the same transaction and handed
// back, so that the delete can be undone.
DeletedRows loescheZeileMitDiensten(Database& database, Table table,
                                    const LoeschAnweisungen& anweisungen, std::int64_t nr);

}  // namespace orvel::daten
