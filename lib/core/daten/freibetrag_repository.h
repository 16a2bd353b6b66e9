#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "daten/database.h"
#include "daten/write_transaction.h"
#include "util/geld.h"

namespace orvel::daten {

// What the program keeps of a user's tax year: the split of the allowance across employers
// the musician chose, and the thresholds (90, 100 per cent) already announced once.
class FreibetragRepository {
 public:
  explicit FreibetragRepository(Database& database) : _database(database) {}

  // The part per employer number; empty when the year takes the allowance first come.
  std::map<std::int64_t, Geld> aufteilung(std::int64_t benutzerNr, int jahr) const;
  // Replaces the year's split; an empty one returns the year to first come.
  void setzeAufteilung(std::int64_t benutzerNr, int jahr,
                       const std::map<std::int64_t, std::int64_t>& aufteilung);

  std::set<int> gemeldeteSchwellen(std::int64_t benutzerNr, int jahr) const;
  // Remembers the thresholds of each year as announced, in one transaction.
  void schwellenGemeldet(std::int64_t benutzerNr, const std::map<int, std::set<int>>& jeJahr);

  // Within the caller's transaction: a new user's tax-year records start empty, whatever a
  // file written before identities were kept for good left under the same number.
  static void neuerBenutzer(WriteTransaction& t, std::int64_t benutzerNr);

 private:
  Database& _database;
};

}  // namespace orvel::daten
