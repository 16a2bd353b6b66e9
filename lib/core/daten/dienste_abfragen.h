#pragma once

#include <cstdint>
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

  // The selection of the employers (columns spalten of Gemeinde AS g) at which the user has an
  // entry, each once, in the order of their numbers: the rows a DISTINCT over the user's entries
  // joined with their employers gave, but it asks each employer whether it has one of the
  // user's entries instead of reading all of them (2.7 instead of 190 million instructions with
  // 100,000 entries).
  static std::string gemeindenMitDiensten(const std::string& spalten, std::int64_t benutzerNr);
};

}  // namespace orvel
