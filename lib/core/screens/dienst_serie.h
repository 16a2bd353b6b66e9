#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/zeit.h"

namespace orvel {

// How often the main screen stores the service it captures.
enum class Wiederholung { einmalig, woechentlich, zweiwoechentlich };

struct DienstTermin {
  std::int64_t von = 0;
  std::int64_t bis = 0;
  friend bool operator==(const DienstTermin&, const DienstTermin&) = default;
};

// The times of services that repeat or are taken over to another day. Everything is reckoned
// in local wall-clock time: a rehearsal at 19:30 stays at 19:30 across a change to or from
// summer time, and an end after midnight stays on the day after its begin.
class DienstSerie {
 public:
  // More at once is most likely a slip in the end date, and would flood the entry list.
  static constexpr std::size_t kHoechstens = 200;
  static constexpr const char* kEndeFehlt = "Bis wann soll der Dienst wiederholt werden?";
  static constexpr const char* kEndeVorBeginn =
      "Das Ende der Wiederholung liegt vor dem Dienstbeginn.";
  // "Höchstens 200 Diensteinsätze auf einmal – bis zu diesem Datum wären es 201."
  static std::string zuVieleText(std::size_t anzahl);

  struct Ergebnis {
    std::vector<DienstTermin> termine;
    // Set instead of the dates when the series is refused.
    std::optional<std::string> fehler;
  };

  // Every occurrence from the service's begin up to and including the day `bisTag` (a point
  // in time on that local day). Einmalig gives the service itself and ignores `bisTag`.
  static Ergebnis termine(DienstTermin dienst, Wiederholung wiederholung,
                          std::optional<std::int64_t> bisTag);

  // The service's begin and end times of day put on `tag`; an end on a later day than its
  // begin keeps that many days' distance.
  static DienstTermin aufTag(DienstTermin dienst, const LocalDateTime& tag);
};

}  // namespace orvel
