#include "screens/fehler_grund.h"

#include "db/db_error.h"

namespace orvel {

std::string fehlerGrund(const std::exception& e) {
  if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&e)) return dbFehler->germanReason();
  return std::string("Unerwarteter Fehler: ") + e.what();
}

}  // namespace orvel
