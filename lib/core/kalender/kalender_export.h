#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kalender/kalender_eintrag.h"

namespace orvel::kalender {

// Writes services as an iCalendar file: one VEVENT each, times in Europe/Berlin with the zone's
// VTIMEZONE, so that every calendar shows them at the local time they were played.
class KalenderExport {
 public:
  static constexpr const char* kZone = "Europe/Berlin";

  // The UID of a service: the same service gets the same one at every export, so a calendar
  // updates its event instead of adding a second one.
  static std::string uidFuer(std::int64_t benutzerId, std::int64_t diensteId);
  // The UID's service number when the UID is one of ours; 0 otherwise.
  static std::int64_t diensteIdAus(std::string_view uid);

  // The description that carries the church year's name of the day ("Kirchenjahr: 1. Advent",
  // its first line), remark and km ("km: 12", its last line), and its way back, which leaves
  // the name out: it follows from the begin.
  static std::string beschreibung(std::string_view kirchenjahr, const std::string& bemerkung,
                                  const std::string& km);
  static std::string beschreibung(const std::string& bemerkung, const std::string& km) {
    return beschreibung({}, bemerkung, km);
  }
  static void ausBeschreibung(const std::string& beschreibung, std::string& bemerkung,
                              std::string& km);

  // jetztMs stamps DTSTAMP and LAST-MODIFIED.
  static std::string ics(const std::vector<KalenderEintrag>& eintraege, std::int64_t jetztMs);
};

}  // namespace orvel::kalender
