#pragma once

#include <stdexcept>
#include <string>

namespace orvel {

// A start-up step that failed; the message is German and says what the user can do.
class StartFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens (or creates) the database file and brings its schema up to date (daten::migriere);
// the connection is closed afterwards. Throws StartFehler naming the step that failed.
void datenbankVorbereiten();

}  // namespace orvel
