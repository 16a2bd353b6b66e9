#pragma once

#include "daten/benutzer.h"
#include "daten/dienst.h"
#include "daten/entgelt.h"
#include "daten/gemeinde.h"
#include "db/row.h"
#include "db/value.h"

namespace orvel::daten {

// Turn a row of `SELECT *` into its entity. Each column is read by name with its type
// checked; NULL gives an empty optional.
Benutzer readBenutzer(const db::Row& row);
Gemeinde readGemeinde(const db::Row& row);
Entgelt readEntgelt(const db::Row& row);
Dienst readDienst(const db::Row& row);

// An optional as a bound parameter: empty binds NULL.
template <typename T>
db::Value bindOptional(const std::optional<T>& value) {
  if (!value) return std::monostate{};
  return *value;
}

}  // namespace orvel::daten
