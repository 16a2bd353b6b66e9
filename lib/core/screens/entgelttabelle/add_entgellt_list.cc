/*
 * Fills the pay-rate table from a list built into the program. Each constant row is turned into a
 * daten::Entgelt, and the finished list goes to the repository in a single call. Rows already
 * stored are not looked at here.
 */
#include "screens/entgelttabelle/add_entgellt_list.h"

#include <array>
#include <cstdint>

namespace orvel {

namespace {

// One row of the list, made of string literals and numbers so that the table can be a constant. An
// entgeltDefault of 1 marks the preselected item; just one row has it, "Hauptgottesdienst ohne
// Abendmahl".
struct StandardEntgelt {
  const char* gruppe;
  const char* artDesDienstes;
  double stundenFaktor;
  std::int64_t entgeltDefault;
};

// Rows 2 and 3 are the same item twice; existing databases hold both, so the list keeps them.
const std::array<StandardEntgelt, 30> kStandardListe = {{
    {"A", "Hauptgottesdienst mit Abendmahl", 3.0, 0},
    {"A", "Hauptgottesdienst mit Taufe", 3.0, 0},
    {"A", "Hauptgottesdienst mit Taufe", 3.0, 0},
    {"B", "Hauptgottesdienst ohne Abendmahl", 2.5, 1},
    {"B", "Abendmahlsgottesdienst mit Beichte", 2.5, 0},
    {"C", "Predigtgottesdienst", 2.0, 0},
    {"C", "Tageszeitengottesdienst", 2.0, 0},
    {"C", "Gebetsgottesdienst", 2.0, 0},
    {"C", "Kinder- und Schulgottesdienst", 2.0, 0},
    {"C", "Beichtgottesdienst ohne Abendmahl", 2.0, 0},
    {"D", "Taufe bis 30 Min.", 1.5, 0},
    {"D", "Taufe mehr als 30 Min.", 1.75, 0},
    {"D", "Taufe mehr als 45 Min.", 2.0, 0},
    {"D", "Taufe mehr als 60 Min.", 2.25, 0},
    {"D", "Trauung bis 30 Min.", 1.5, 0},
    {"D", "Trauung mehr als 30 Min.", 1.75, 0},
    {"D", "Trauung mehr als 45 Min.", 2.0, 0},
    {"D", "Trauung mehr als 60 Min.", 2.25, 0},
    {"D", "Beerdigung bis 30 Min.", 1.5, 0},
    {"D", "Beerdigung mehr als 30 Min.", 1.75, 0},
    {"D", "Beerdigung mehr als 45 Min.", 2.0, 0},
    {"D", "Beerdigung mehr als 60 Min.", 2.25, 0},
    {"I", "Instrumentalchorleitung mind. 90 Min.", 2.5, 0},
    {"I", "Instrumentalchorleitung mind. 60 Min.", 2.0, 0},
    {"I", "Instrumentalchorl. weniger als 60 Min.", 1.5, 0},
    {"M", "MAV Arbeitszeit", 1.0, 0},
    {"U", "Übezeit", 0.0, 0},
    {"V", "Vokalchorleitung mind. 90 Min.", 3.0, 0},
    {"V", "Vokalchorleitung mind. 60 Min.", 2.5, 0},
    {"V", "Vokalchorleitung weniger als 60 Min.", 2.0, 0},
}};

}  // namespace

void addEntgelltList(daten::EntgeltRepository& repository) {
  std::vector<daten::Entgelt> liste;
  liste.reserve(kStandardListe.size());
  // The array size is written out as 30, so it must change along with the rows: with too few, the
  // remaining elements would hold null pointers, from which no std::string may be built.
  for (const StandardEntgelt& e : kStandardListe) {
    // No id is set, since the list has none to give.
    daten::Entgelt entgelt;
    entgelt.gruppe = e.gruppe;
    entgelt.artDesDienstes = e.artDesDienstes;
    entgelt.stundenFaktor = e.stundenFaktor;
    // Every standard item starts with 0 for both colours.
    entgelt.backgroundcolor = 0;
    entgelt.textcolor = 0;
    entgelt.entgeltDefault = e.entgeltDefault;
    liste.push_back(std::move(entgelt));
  }
  // The whole list is ready before the first write, so a failure while building it leaves the
  // database untouched.
  repository.importieren(liste);
}

}  // namespace orvel
