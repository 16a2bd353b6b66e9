#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// One copy in the backup folder, known by its name: "orveldienste-JJJJ-MM-TT.db" for the
// daily copy, "orveldienste-JJJJ-MM-TT-HHMMSS.db" (or "…-HHMMSS-2.db" and on, when that
// second was taken) for the copy taken before a restore, "orveldienste-JJJJ-MM-TT-von-Hand.db"
// for a copy the person made. Nothing else in the folder counts as a backup: not the
// temporary files of a copy under way, nor files the person named otherwise.
struct SicherungsDatei {
  std::filesystem::path pfad;
  int jahr = 0;
  int monat = 0;
  int tag = 0;
  // HHMMSS for a copy taken before a restore; empty for the daily copy.
  std::string uhrzeit;
  // 2 and on for further copies taken in the same second; 0 for the first.
  int zaehler = 0;
  // Made by the person: listed, offered for a restore, never deleted by the program.
  bool vonHand = false;

  // Sorts like the point in time the copy was taken.
  std::string schluessel() const;
};

inline constexpr const char* kSicherungsOrdnerName = "Orvel Dienst Sicherungen";

// "Orvel Dienst Sicherungen" beside the database.
std::filesystem::path standardSicherungsOrdner(const std::filesystem::path& datenbankPfad);

// "orveldienste-2026-12-03.db"
std::string tagesSicherungsName(int jahr, int monat, int tag);
// "orveldienste-2026-12-03-142501.db"; with zaehler 2 and on "orveldienste-2026-12-03-142501-2.db"
std::string zwischenSicherungsName(int jahr, int monat, int tag, int stunde, int minute,
                                   int sekunde, int zaehler = 0);
// "orveldienste-2026-12-03-von-Hand.db", the name "Datensicherung erstellen…" suggests.
std::string handSicherungsName(int jahr, int monat, int tag);

// The program's own temporary files in a backup folder (a copy under way, a checked backup
// before its rows are read): ".orveldienste….tmp", also with SQLite's "-journal" or "-wal".
bool istEigeneTemporaereDatei(const std::filesystem::path& pfad);

// The backup a file name stands for; none for any other name.
std::optional<SicherungsDatei> leseSicherungsName(const std::filesystem::path& pfad);

// Every backup in the folder, newest first; empty when the folder does not exist.
std::vector<SicherungsDatei> sicherungenIn(const std::filesystem::path& ordner);

}  // namespace orvel
