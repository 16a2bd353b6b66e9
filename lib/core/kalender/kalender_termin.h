#pragma once

#include <cstdint>
#include <string>

namespace orvel::kalender {

// One occurrence read from a calendar, times absolute (milliseconds since the epoch).
// uid and recurrenceId name it across imports: recurrenceId is the occurrence's original
// start in UTC ("20240310T090000Z"), empty for an event that does not repeat.
struct KalenderTermin {
  std::string uid;
  std::string recurrenceId;
  std::int64_t beginnMs = 0;
  std::int64_t endeMs = 0;
  std::string titel;
  std::string ort;
  std::string beschreibung;
  // The name of the calendar it came from (X-WR-CALNAME), often the parish's.
  std::string kalenderName;
  // The event names neither an end nor a duration: endeMs is one hour after the begin until
  // the import takes the length of the pay-rate item it is matched to.
  bool ohneEnde = false;
};

}  // namespace orvel::kalender
