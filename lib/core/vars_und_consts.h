#pragma once

#include <array>
#include <string>

namespace orvel {

// Path of the database file: the documents directory joined with "orveldienste.db".
// Computed anew at each use, so a changed documents directory takes effect at once.
std::string datenbank();

// The user's documents directory: XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs,
// else $HOME/Documents (created when missing, as on minimal installs without user dirs).
std::string dokumentenVerzeichnis();

inline constexpr const char* kDatenbankName = "orveldienste.db";

inline const std::array<std::string, 5> abcdItems = {"ohne Prüfung", "D-Prüfung", "C-Prüfung",
                                                     "B-Prüfung", "A-Prüfung"};

}  // namespace orvel
