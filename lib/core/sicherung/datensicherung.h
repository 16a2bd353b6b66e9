#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "daten/database.h"
#include "util/zeit.h"

namespace orvel {

// Writes a consistent copy of the database to `ziel`: SQLite's online
// backup on connections of its own into a temporary file beside the target, synced and then
// renamed, so the target appears complete or not at all. Writers of other connections wait
// for the copy. zwischenSchritt: see kopiereDatenbank. Safe to run on a worker thread.
// Throws SicherungsFehler with a German reason.
void schreibeSicherung(const daten::Database& database, const std::filesystem::path& ziel,
                       const std::function<void()>& zwischenSchritt = {});

// What the automatic backup did. Plain data, so that a worker thread can hand it to the main
// loop.
struct AutoSicherungsErgebnis {
  enum class Art { erstellt, schonVorhanden, fehler };
  Art art = Art::fehler;
  std::filesystem::path datei;
  // German, for the short message; only for fehler.
  std::string meldung;
};

// The daily backup: when today's copy is missing in `ordner`, removes temporary files that
// killed copies left there and beside the database, writes the copy and then deletes the
// copies that the keeping rule no longer wants among the older ones (see
// abgelaufeneSicherungen). Creates the folder when missing. Never throws.
AutoSicherungsErgebnis automatischeSicherung(const daten::Database& database,
                                             const std::filesystem::path& ordner,
                                             const LocalDateTime& heute,
                                             const std::function<void()>& zwischenSchritt = {});

// The message for a failed automatic backup.
inline constexpr const char* kAutoSicherungFehlgeschlagen =
    "Die automatische Datensicherung ist fehlgeschlagen: ";

}  // namespace orvel
