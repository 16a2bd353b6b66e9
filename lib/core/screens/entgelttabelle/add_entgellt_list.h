#pragma once

#include "daten/entgelt_repository.h"

namespace orvel {

// Writes the standard list of thirty pay-rate items, in order, each row committing by itself.
// A failing row ends the import with a DbError; the rows written before it stay.
void addEntgelltList(daten::EntgeltRepository& repository);

}  // namespace orvel
