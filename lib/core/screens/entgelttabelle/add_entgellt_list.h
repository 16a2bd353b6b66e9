#pragma once

#include "db/connection.h"

namespace orvel {

// Writes the standard list of thirty pay-rate items through the caller's connection, in
// order, each row committing by itself. A failing row ends the import with a DbError; the
// rows written before it stay.
void addEntgelltList(db::Connection& connection);

}  // namespace orvel
