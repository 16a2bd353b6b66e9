#pragma once

#include <cstdint>
#include <optional>

namespace orvel {

// A wall-clock date and time in the process's local time zone (the TZ environment variable,
// else the system's zone), as the user picks and reads it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Points in time are stored as milliseconds since 1970-01-01 00:00 UTC; this is the range a
// stored value may span (about 273,000 years either side of 1970).
inline constexpr std::int64_t kMaxEpochMillis = 8'640'000'000'000'000;

// Milliseconds since the epoch of a local date-time. Fields outside their usual range carry
// over (day 32 of January is the 1st of February). A wall time that does not exist or exists
// twice because of a daylight-saving change is resolved by the C library with the offset it
// finds for that moment (tm_isdst = -1). Throws std::out_of_range beyond ±kMaxEpochMillis.
std::int64_t toEpochMillis(const LocalDateTime& zeit);

// The local date-time of a point in time; none outside ±kMaxEpochMillis.
std::optional<LocalDateTime> fromEpochMillis(std::int64_t millis);

// The first instant of the local day that holds `millis`, and the last millisecond before the
// next local day begins: the bounds of a period of whole days, whatever time of day was
// picked. Beyond ±kMaxEpochMillis the value stays as it is.
std::int64_t tagesAnfang(std::int64_t millis);
std::int64_t tagesEnde(std::int64_t millis);

}  // namespace orvel
