#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/zeit.h"

namespace orvel::kirchenjahr {

// The name a service carries in the church year: its Sunday or feast, in the order of the
// Protestant churches in Germany (the order of texts and hymns in force since Advent 2018) or
// in the general Roman calendar as kept in the German dioceses. The rules, their sources and
// the precedence where two names meet on one day are written down in kirchenjahr.cc.
//
// Everything works on plain calendar dates of the Gregorian calendar from 1583 on; today's
// orders are applied to every year (the orders in force before 2018 or before 1969 are not
// modelled). A call computes its few dates from the year alone: no table, no allocation.

enum class Tradition { evangelisch, katholisch, keines };

struct KalenderDatum {
  int jahr = 0;
  int monat = 0;
  int tag = 0;

  friend bool operator==(const KalenderDatum&, const KalenderDatum&) = default;
};

// Easter Sunday by the Gregorian computus; none before 1583 (the calendar's first full year)
// and after 9999.
std::optional<KalenderDatum> ostersonntag(int jahr);

// The name of a day for a tradition, or of a service on that day starting at `stunde` (0-23)
// where the order names services by their hour (24 December, 31 December on a Sunday, Holy
// Saturday and the early hours of Easter Sunday). None for a weekday that is no feast, for
// Tradition::keines, for a date that does not exist and for a year outside ostersonntag's.
// The text lives as long as the program; nothing is allocated.
std::optional<std::string_view> kirchenjahrTag(Tradition tradition, int jahr, int monat, int tag,
                                               int stunde = 12);

// The name of a service starting at that local date and hour.
std::optional<std::string_view> kirchenjahrTag(Tradition tradition, const LocalDateTime& beginn);

// The name of a service beginning at that stored instant (milliseconds since the epoch, read in
// local time), or "" when it has none.
std::string_view kirchenjahrTagText(Tradition tradition, std::int64_t beginnMs);

// The same name as an owned text.
std::optional<std::string> kirchenjahrName(Tradition tradition, int jahr, int monat, int tag,
                                           int stunde = 12);

// The Roman reading year of the Sundays ('A', 'B' or 'C') of the church year the day belongs
// to; that year begins with the first Sunday of Advent (Advent 2025 begins year A). '\0' for a
// date that does not exist or a year outside ostersonntag's.
char lesejahr(int jahr, int monat, int tag);

}  // namespace orvel::kirchenjahr
