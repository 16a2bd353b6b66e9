#include "util/zeit.h"

#include <climits>
#include <ctime>
#include <stdexcept>
#include <string>

namespace orvel {

namespace {

std::int64_t abgerundetGeteilt(std::int64_t zaehler, std::int64_t nenner) {
  std::int64_t q = zaehler / nenner;
  if ((zaehler % nenner != 0) && ((zaehler < 0) != (nenner < 0))) --q;
  return q;
}

// Years this far out cannot lie inside the stored range whatever the other fields hold, and
// excluding them keeps `year - 1900` and the arithmetic below from overflowing.
constexpr int kGrenzjahr = 1'000'000;

}  // namespace

std::int64_t toEpochMillis(const LocalDateTime& zeit) {
  if (zeit.year > kGrenzjahr || zeit.year < -kGrenzjahr) {
    throw std::out_of_range("Jahr außerhalb des darstellbaren Bereichs: " +
                            std::to_string(zeit.year));
  }
  const std::int64_t sekundenAusMillis = abgerundetGeteilt(zeit.millisecond, 1000);
  const std::int64_t restMillis = zeit.millisecond - sekundenAusMillis * 1000;
  const std::int64_t sekunden = std::int64_t{zeit.second} + sekundenAusMillis;
  if (sekunden > INT_MAX || sekunden < INT_MIN) {
    throw std::out_of_range("Sekunden außerhalb des darstellbaren Bereichs");
  }

  std::tm tm{};
  tm.tm_year = zeit.year - 1900;
  tm.tm_mon = zeit.month - 1;
  tm.tm_mday = zeit.day;
  tm.tm_hour = zeit.hour;
  tm.tm_min = zeit.minute;
  tm.tm_sec = static_cast<int>(sekunden);
  tm.tm_isdst = -1;
  // mktime returns -1 both for failure and for one second before the epoch; a failed call
  // leaves tm_wday untouched.
  tm.tm_wday = -1;
  const std::time_t s = std::mktime(&tm);
  if (s == static_cast<std::time_t>(-1) && tm.tm_wday == -1) {
    throw std::out_of_range("Datum und Uhrzeit außerhalb des darstellbaren Bereichs");
  }
  const std::int64_t millis = static_cast<std::int64_t>(s) * 1000 + restMillis;
  if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) {
    throw std::out_of_range("Datum und Uhrzeit außerhalb des darstellbaren Bereichs");
  }
  return millis;
}

std::optional<LocalDateTime> fromEpochMillis(std::int64_t millis) {
  if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) return std::nullopt;
  const std::int64_t sekunden = abgerundetGeteilt(millis, 1000);
  const std::time_t s = static_cast<std::time_t>(sekunden);
  // localtime_r need not look at TZ again; mktime does. Reading it here too keeps both
  // directions of the conversion in the same zone.
  tzset();
  std::tm tm{};
  if (localtime_r(&s, &tm) == nullptr) return std::nullopt;
  LocalDateTime zeit;
  zeit.year = tm.tm_year + 1900;
  zeit.month = tm.tm_mon + 1;
  zeit.day = tm.tm_mday;
  zeit.hour = tm.tm_hour;
  zeit.minute = tm.tm_min;
  zeit.second = tm.tm_sec;
  zeit.millisecond = static_cast<int>(millis - sekunden * 1000);
  return zeit;
}

std::int64_t tagesAnfang(std::int64_t millis) {
  const std::optional<LocalDateTime> zeit = fromEpochMillis(millis);
  if (!zeit) return millis;
  try {
    return toEpochMillis({zeit->year, zeit->month, zeit->day});
  } catch (const std::out_of_range&) {
    return millis;
  }
}

std::int64_t tagesEnde(std::int64_t millis) {
  const std::optional<LocalDateTime> zeit = fromEpochMillis(millis);
  if (!zeit) return millis;
  try {
    // Day 32 carries over into the next month (toEpochMillis).
    return toEpochMillis({zeit->year, zeit->month, zeit->day + 1}) - 1;
  } catch (const std::out_of_range&) {
    return millis;
  }
}

}  // namespace orvel
