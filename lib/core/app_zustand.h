#pragma once

#include <cstdint>
#include <optional>

#include "daten/database.h"

namespace orvel {

// What the whole running program shares, owned by the app and handed to the screens that
// need it: the database with its change notifications, and the current user.
class AppZustand {
 public:
  AppZustand() : _database(daten::Database::inDocumentsFolder()) {}
  AppZustand(const AppZustand&) = delete;
  AppZustand& operator=(const AppZustand&) = delete;

  daten::Database& database() { return _database; }

  // The user whose services the main screen counts and the entry list and both exports show.
  // Only the main screen chooses it; it lives for the run and is never saved.
  std::optional<std::int64_t> aktuelleBenutzerNr;

 private:
  daten::Database _database;
};

}  // namespace orvel
