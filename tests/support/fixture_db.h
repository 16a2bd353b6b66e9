#pragma once

#include <cstdint>
#include <string>

#include "db/connection.h"

namespace orvel::test {

// Points the program at the source tree's assets and creates the schema in a fresh database
// at the program's own path (inside the private test HOME).
void frischeDatenbank();

// A connection to that database, for fixtures and checks that go around the repositories on
// purpose (rows no screen would write, the stored bytes).
db::Connection verbindung();

// Small builders for fixture rows; each returns the new row's identifier.
std::int64_t fuegeBenutzerEin(db::Connection& c, const std::string& name, int istDefault = 0);
std::int64_t fuegeGemeindeEin(db::Connection& c, const std::string& name,
                              const std::string& km = "", const std::string& bemerkung = "",
                              int istDefault = 0);
std::int64_t fuegeEntgeltEin(db::Connection& c, const std::string& gruppe, const std::string& art,
                             double faktor, int istDefault = 0);
std::int64_t fuegeDienstEin(db::Connection& c, std::int64_t benutzer, std::int64_t gemeinde,
                            std::int64_t entgelt, std::int64_t von, std::int64_t bis,
                            const std::string& km = "", const std::string& bemerkung = "");

std::int64_t zaehle(db::Connection& c, const std::string& tabelle);

}  // namespace orvel::test
