#pragma once

#include <stdexcept>
#include <string>

#include "daten/database.h"

namespace orvel {

// A start-up step that failed; the message is German and says what the user can do.
class StartFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens (or creates) the context's database file and runs the schema script on it; the
// connection is closed afterwards. Throws StartFehler naming the step that failed.
void datenbankVorbereiten(const daten::Database& database);

}  // namespace orvel
