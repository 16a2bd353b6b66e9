#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvel {

// Path of the database file: the documents directory joined with "orveldienste.db".
// Computed anew at each use, so a changed documents directory takes effect at once.
std::string datenbank();

// The user's documents directory: XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs,
// else $HOME/Documents (created when missing, as on minimal installs without user dirs).
std::string dokumentenVerzeichnis();

inline constexpr const char* kDatenbankName = "orveldienste.db";

inline constexpr const char* prepareInsertEntgelte =
    "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, backgroundcolor, "
    "textcolor, entgeltDefault) VALUES (?, ?, ?, ?, ?, ? )";

inline const std::array<std::string, 5> abcdItems = {"ohne Prüfung", "D-Prüfung", "C-Prüfung",
                                                     "B-Prüfung", "A-Prüfung"};

std::string holeBenutzerMitNr(std::int64_t nr);
std::string holeGemeindeMitNr(std::int64_t nr);
std::string holeEntgeltMitNr(std::int64_t nr);

// What one screen hands to the next. They live for the whole run and are never saved.
inline std::optional<std::int64_t> aktuelleBenutzerNr;
inline std::int64_t editBenutzerNr = 0;
inline std::optional<std::string> editPruefung;
inline std::int64_t editGemeindeNr = 0;
inline std::int64_t editEntgeltNr = 0;
inline std::int64_t editDiensteNr = 0;

}  // namespace orvel
