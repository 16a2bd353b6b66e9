#include "daten/dienste_abfragen.h"

namespace orvel {

db::Rows DiensteAbfragen::ersteZeile(db::Connection& verbindung, const std::string& selection) {
  // The selection stays as it is (its joins decide which entries count); the outer query is
  // flattened into it by SQLite, so the limit reaches the join itself.
  return verbindung.select("SELECT * FROM (" + selection + ") LIMIT 1");
}

std::string DiensteAbfragen::gemeindenMitDiensten(const std::string& spalten,
                                                  std::int64_t benutzerNr) {
  return "SELECT " + spalten +
         "\n          FROM Gemeinde AS g, Benutzer AS b"
         "\n          WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n            AND EXISTS (SELECT 1 FROM Dienste AS d"
         "\n                        WHERE d.benutzer_id = b.benutzer_id"
         "\n                          AND d.gemeinde_id = g.gemeinde_id)"
         "\n          ORDER BY g.gemeinde_id";
}

}  // namespace orvel
