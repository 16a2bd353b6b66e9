#include "screens/stammdaten/fehler_grund.h"

#include "db/db_error.h"

namespace orvel {

std::string fehlerGrund(const std::exception& fehler) {
  if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&fehler)) {
    return dbFehler->germanReason();
  }
  return std::string("Unerwarteter Fehler: ") + fehler.what();
}

}  // namespace orvel
