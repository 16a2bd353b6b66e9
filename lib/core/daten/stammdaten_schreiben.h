#pragma once

#include <cstdint>

#include "daten/change_notifier.h"
#include "daten/database.h"

namespace orvel::daten {

// The two writes that users, employers and pay-rate items share; the repositories give their own
// statements.

// At most one default row: every mark cleared (the statement takes 0), then the row's set, in one
// transaction so that a failure in between does not leave the table without a default.
void setzeDefaultZeile(Database& database, Table table, const char* alleLoeschen,
                       const char* setzen, std::int64_t nr, bool flag);

// The row's entries and the row together or not at all, so that no entry is left behind that
// points at a row which no longer exists.
void loescheZeileMitDiensten(Database& database, Table table, const char* diensteLoeschen,
                             const char* zeileLoeschen, std::int64_t nr);

}  // namespace orvel::daten
