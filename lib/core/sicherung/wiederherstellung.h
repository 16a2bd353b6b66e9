#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "daten/database.h"
#include "daten/sicherung_abfragen.h"
#include "util/zeit.h"

namespace orvel {

// Restoring a backup copies rows, never files. The chosen file is checked and read once, in
// one read transaction, into a private temporary copy; from there the four tables' rows go
// into the live database in one IMMEDIATE transaction, after the current data has been kept
// in the backup folder. Nothing else of the file reaches the live database: no trigger, view,
// index, pragma or journal mode. Another instance of the program on the same database sees
// the old rows or the new ones, never a mix, and its next save lands in the new data.
class Wiederherstellung {
 public:
  // Points on the way where a test may stop the process: the copy of the current data is
  // complete; the rows are replaced but not committed; the change is committed.
  enum class Schritt { kopieGeschrieben, zeilenErsetzt, uebernommen };

  // Checks that the file is a sound database of this program (or an older variant whose
  // rows the program can take) and says what it holds. Only regular files; opened read-only,
  // so a file on a read-only medium is fine and the file stays as it is. Throws
  // SicherungsFehler naming the reason.
  static daten::Bestand pruefe(const std::filesystem::path& datei);

  // What the current database holds; zero counts when it cannot be read.
  static daten::Bestand aktuellerBestand(const daten::Database& database);

  // Checks the file again, takes the database's write lock (another instance in the middle of
  // a change means a SicherungsFehler), keeps the current data in the backup folder under a
  // name no other copy has ("orveldienste-JJJJ-MM-TT-HHMMSS.db" of `jetzt`, then "…-2.db" and
  // on), and replaces the rows in one write of the database's write path, which announces that
  // everything was replaced. Returns the path of the kept copy.
  static std::filesystem::path stelleWiederHer(const std::filesystem::path& datei,
                                               daten::Database& database,
                                               const std::filesystem::path& sicherungsOrdner,
                                               const LocalDateTime& jetzt,
                                               const std::function<void(Schritt)>& haltepunkt = {});

  // At start-up, when the database cannot be opened at all: a new file of the program's own
  // schema with the checked rows of the backup is synced and renamed over the damaged one,
  // which stays beside it as "orveldienste-beschaedigt-JJJJ-MM-TT-HHMMSS.db" with its journal
  // files. Returns the path of the kept damaged file. No instance can hold a database that
  // does not open, so the rename is safe here.
  static std::filesystem::path ersetzeBeschaedigte(
      const std::filesystem::path& datei, const std::string& datenbankPfad,
      const LocalDateTime& jetzt, const std::function<void(Schritt)>& haltepunkt = {});
};

}  // namespace orvel
