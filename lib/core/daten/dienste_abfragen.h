#pragma once

#include <string>

#include "db/connection.h"
#include "db/row.h"

namespace orvel {

// Questions about the entries that want an answer, not every row.
class DiensteAbfragen {
 public:
  // The first row that selection gives, or no row: it tells whether there is any and, where
  // every row carries the same user columns, gives those. SQLite stops at the first match
  // instead of reading (and the caller keeping) all of them.
  static db::Rows ersteZeile(db::Connection& verbindung, const std::string& selection);
};

}  // namespace orvel
