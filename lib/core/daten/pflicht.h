#pragma once

#include <optional>
#include <string>

#include "db/db_error.h"

namespace orvel::daten {

[[noreturn]] void throwMissing(const char* column, const char* type);

// A column that a screen cannot do without: NULL is the same read error as a value of the
// wrong type, so the screen keeps its previous data.
inline const std::string& pflicht(const std::optional<std::string>& wert, const char* spalte) {
  if (!wert) throwMissing(spalte, "TEXT");
  return *wert;
}
inline std::int64_t pflicht(const std::optional<std::int64_t>& wert, const char* spalte) {
  if (!wert) throwMissing(spalte, "INTEGER");
  return *wert;
}

}  // namespace orvel::daten
