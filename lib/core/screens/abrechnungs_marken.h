#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "daten/database.h"

namespace orvel {

// Which of a user's services went out in a statement that is not cancelled, and in which:
// the entry list marks their cards, and editing or deleting one says that its statement
// changes. Follows the announcements of the records.
class AbrechnungsMarken {
 public:
  // geaendert runs after the marks were loaded again because a record changed.
  AbrechnungsMarken(daten::Database& database, std::function<void()> geaendert);

  // Loads the marks of the user's services; none without a user.
  void laden(std::optional<std::int64_t> benutzerId);

  // "abgerechnet am 5. Jan. 2027"; empty for a service in no statement. The latest statement
  // counts.
  std::string marke(std::int64_t diensteId) const;

  // " Die Abrechnung vom 5. Jan. 2027 an St. Marien ändert sich damit."; empty for a service in
  // no statement.
  static std::string aenderungsHinweis(daten::Database& database, std::int64_t diensteId);

 private:
  daten::Database& _database;
  std::optional<std::int64_t> _benutzerId;
  std::unordered_map<std::int64_t, std::string> _marken;
  std::function<void()> _geaendert;
  Subscription _aenderungen;
};

}  // namespace orvel
