#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "daten/database.h"
#include "daten/sicherung_abfragen.h"

namespace orvel {

// A start-up step that failed; the message is German and says what the user can do.
class StartFehler : public std::runtime_error {
 public:
  explicit StartFehler(const std::string& grund, bool datenbankBeschaedigt = false)
      : std::runtime_error(grund), _beschaedigt(datenbankBeschaedigt) {}
  // The database file exists but SQLite cannot read it: a backup may take its place.
  bool datenbankBeschaedigt() const { return _beschaedigt; }

 private:
  bool _beschaedigt;
};

// Opens (or creates) the context's database file, keeps it in rollback-journal mode and brings
// its schema up to date (Database::einrichten); the connection is closed afterwards. Throws
// StartFehler naming the step that failed.
void datenbankVorbereiten(daten::Database& database);
// The same for a Database made only for this (a test, a tool).
inline void datenbankVorbereiten(daten::Database&& database) { datenbankVorbereiten(database); }

// The backup the start offers when the database cannot be opened.
struct StartSicherung {
  std::filesystem::path datei;
  daten::Bestand bestand;
  // "Letzte Datensicherung vom 14. Dezember 2026: 412 Diensteinsätze"
  std::string text;
};

// The newest backup in the folder that passes the restore's checks; none without one.
std::optional<StartSicherung> startSicherung(const std::filesystem::path& ordner);

}  // namespace orvel
