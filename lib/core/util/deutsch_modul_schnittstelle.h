#pragma once

#include <string>
#include <string_view>

namespace orvel {

// How German dates are spelt out. The numbers cross the module's edge.
enum class DatumsArt { langMitZeit, lang, wochentagMitZeit, kurz, mittel, monatJahr };

// The German module (liborvel_deutsch.so) holds what needs ICU's i18n library (date formats,
// month names, collation), so that the program loads and relocates it with the first date or
// sorted list instead of before its first frame. It hands the app this table. Nothing is thrown
// across the module's edge: a failure comes back as its text and the app throws it again.
struct DeutschModulFunktionen {
  static constexpr int kVersion = 1;
  int version;
  // `wandzeit`: the local wall-clock reading as if it were UTC, in milliseconds.
  bool (*formatiere)(DatumsArt art, double wandzeit, std::string& text, std::string& fehler);
  // Whether the short date is "d.M.y", which the app then spells out itself.
  bool (*kurzInZiffern)(std::string& fehler, bool& inZiffern);
  // Month 1..12, abbreviated as it stands alone ("Mär").
  bool (*monatKurz)(int monat, std::string& text, std::string& fehler);
  // -1, 0 or 1 as ICU's German collation orders a and b; 2 when it refuses the text; 3 when
  // there is no collator (`fehler` says why).
  int (*vergleiche)(std::string_view a, std::string_view b, std::string& fehler);
};

}  // namespace orvel

// The one symbol the module exports: extern "C" const orvel::DeutschModulFunktionen* <name>(void).
#define ORVEL_DEUTSCH_MODUL_SYMBOL "orvel_deutsch_modul"
