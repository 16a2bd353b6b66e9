#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "daten/sicherung_abfragen.h"

namespace orvel {

// Restoring a backup never makes things worse: the file is checked first, the current database
// is copied into the backup folder, and the restored copy replaces the database in one rename.
// Every failure before that rename leaves the database byte for byte as it was.
class Wiederherstellung {
 public:
  // Points on the way where a test may stop the process.
  enum class Schritt { kopieGeschrieben, umbenannt };

  // Checks that the file is a sound database of this program (or an older variant the start-up
  // script brings up to date) and says what it holds. Opens it read-only: a file on a
  // read-only medium is fine. Throws SicherungsFehler naming the reason.
  static daten::Bestand pruefe(const std::filesystem::path& datei);

  // What the current database holds; zero counts when it cannot be read.
  static daten::Bestand aktuellerBestand(const std::string& datenbankPfad);

  // Checks the file again, takes the database's exclusive lock (another instance that is
  // working on it means a SicherungsFehler), copies the current database to the backup folder,
  // writes the restored copy beside the database under a temporary name, syncs it, renames it
  // over the database and runs the schema script on it. Returns the path of the copy of the
  // previous database.
  static std::filesystem::path stelleWiederHer(const std::filesystem::path& datei,
                                               const std::string& datenbankPfad,
                                               const std::filesystem::path& sicherungsOrdner,
                                               const std::function<void(Schritt)>& haltepunkt = {});
};

}  // namespace orvel
