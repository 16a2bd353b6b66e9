#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// One copy in the backup folder, known by its name: "orveldienste-JJJJ-MM-TT.db" for the
// daily copy, "orveldienste-JJJJ-MM-TT-HHMMSS.db" for the copy taken before a restore.
// Nothing else in the folder counts as a backup: not the temporary files of a copy under
// way, nor files the person put there.
struct SicherungsDatei {
  std::filesystem::path pfad;
  int jahr = 0;
  int monat = 0;
  int tag = 0;
  // HHMMSS for a copy taken before a restore; empty for the daily copy.
  std::string uhrzeit;

  // Sorts like the point in time the copy was taken.
  std::string schluessel() const;
};

inline constexpr const char* kSicherungsOrdnerName = "Orvel Dienst Sicherungen";

// "Orvel Dienst Sicherungen" beside the database.
std::filesystem::path standardSicherungsOrdner(const std::filesystem::path& datenbankPfad);

// "orveldienste-2026-12-03.db"
std::string tagesSicherungsName(int jahr, int monat, int tag);
// "orveldienste-2026-12-03-142501.db"
std::string zwischenSicherungsName(int jahr, int monat, int tag, int stunde, int minute,
                                   int sekunde);

// The backup a file name stands for; none for any other name.
std::optional<SicherungsDatei> leseSicherungsName(const std::filesystem::path& pfad);

// Every backup in the folder, newest first; empty when the folder does not exist.
std::vector<SicherungsDatei> sicherungenIn(const std::filesystem::path& ordner);

}  // namespace orvel
