#include "screens/fehler_grund.h"

#include "assets.h"
#include "db/db_error.h"
#include "reports/export_fehler.h"
#include "util/datei_fehler.h"

namespace orvel {

std::string fehlerGrund(const std::exception& e) {
  if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&e)) return dbFehler->germanReason();
  if (dynamic_cast<const ExportFehler*>(&e) || dynamic_cast<const DateiFehler*>(&e) ||
      dynamic_cast<const AssetFehler*>(&e)) {
    return e.what();
  }
  return std::string("Unerwarteter Fehler: ") + e.what();
}

}  // namespace orvel
