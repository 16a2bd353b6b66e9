#include "daten/dienste_abfragen.h"

namespace orvel {

db::Rows DiensteAbfragen::ersteZeile(db::Connection& verbindung, const std::string& selection) {
  // The selection stays as it is (its joins decide which entries count); the outer query is
  // flattened into it by SQLite, so the limit reaches the join itself.
  return verbindung.select("SELECT * FROM (" + selection + ") LIMIT 1");
}

}  // namespace orvel
