#pragma once

#include <string>

#include "db/row.h"

namespace orvel {

// A text column as the screens show it: NULL shows as the empty text. A value of another
// type is still a read error.
inline std::string textOderLeer(const db::Row& zeile, const std::string& spalte) {
  return zeile.optText(spalte).value_or(std::string());
}

}  // namespace orvel
