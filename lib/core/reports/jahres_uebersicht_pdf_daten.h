#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// One line of the table, every cell as printed.
struct UebersichtPdfZeile {
  std::string name, anzahl, stunden, betrag, km;
};

// One bar of the chart: services per employer, in the order of the table's lines.
struct UebersichtPdfAbschnitt {
  std::string kurz;  // "Mär", "2024"
  std::vector<std::int64_t> anzahlJeGemeinde;
  std::int64_t anzahl = 0;
};

struct UebersichtPdfGruppe {
  std::string name;
  std::int64_t anzahl = 0;
  std::optional<std::string> farbe;  // "#RRGGBB"; none: a grey of the text colour
};

// The year overview as the one-page PDF shows it: the screen's state turned into texts and
// numbers, so that drawing needs nothing of the screen.
struct UebersichtPdfDaten {
  std::filesystem::path datenVerzeichnis;  // holds assets/fonts/
  std::string dokumentTitel;
  std::string autor;
  std::chrono::system_clock::time_point erstellt;

  std::string titel;       // "Jahresübersicht – Jahr 2024"
  std::string unterzeile;  // "Clara · Stand 15.12.2026"
  std::array<std::string, 5> spalten;
  std::vector<UebersichtPdfZeile> zeilen;
  UebersichtPdfZeile summe;
  // Below the total: the kilometre notes ("* St. Marien: …"), then the note on the rate.
  std::vector<std::string> hinweise;
  std::optional<std::string> satzHinweis;
  // The travel figures per employer and together, one line below the table ("Fahrten: …").
  std::string fahrten;

  std::string abschnitteTitel;
  std::vector<UebersichtPdfAbschnitt> abschnitte;
  // "#RRGGBB" per line of the table: the bars' colours and the legend.
  std::vector<std::string> farben;
  std::string gruppenTitel;
  std::vector<UebersichtPdfGruppe> gruppen;
};

}  // namespace orvel
