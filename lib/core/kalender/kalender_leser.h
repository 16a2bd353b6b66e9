#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kalender/kalender_termin.h"

namespace orvel::kalender {

// A file that cannot be read as a calendar; what() is the sentence the user reads.
class KalenderFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KalenderInhalt {
  // Ordered by begin.
  std::vector<KalenderTermin> termine;
  // One sentence per event left out (all day, cancelled), and one when the file held more
  // occurrences than are read.
  std::vector<std::string> hinweise;
};

// Reads an iCalendar text and lists the occurrences that begin in [vonMs, bisMs): repeating
// events expanded (RRULE with UNTIL or COUNT, RDATE, EXDATE, RECURRENCE-ID overrides), every
// time converted to an absolute time, whether it names a zone of the file, an IANA zone, a
// Windows zone name, UTC or none (floating times count as German local time).
class KalenderLeser {
 public:
  static constexpr const char* kKeinKalender = "Die Datei ist kein Kalender (iCalendar).";
  static constexpr const char* kBeschaedigt =
      "Die Kalenderdatei ist beschädigt und konnte nicht gelesen werden.";

  // A file yields at most this many occurrences for a period, the earliest; a note says how
  // many later ones were left out. Far beyond a parish's year, it keeps an endless rule or a
  // generated plan from filling memory and the preview.
  static constexpr int kHoechstensTermine = 20000;

  static KalenderInhalt lesen(std::string_view text, std::int64_t vonMs, std::int64_t bisMs);

  // The IANA zone for a Windows zone name as Outlook writes it; empty when unknown.
  static std::string ianaFuerWindows(std::string_view name);
};

}  // namespace orvel::kalender
