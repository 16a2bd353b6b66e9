#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

#include "util/zeit.h"

namespace orvel {

// The program's one way to the wall clock. The context owns one (`AppZustand::uhr()`), and
// whatever needs "now" asks it or is handed it; nothing else reads the system's time. Unset it
// runs with the system clock; a test sets it to a moment of its own, and from then on every
// reading is that moment until it is set again or told to run.
class Uhr {
 public:
  Uhr() = default;
  Uhr(const Uhr&) = delete;
  Uhr& operator=(const Uhr&) = delete;

  // Milliseconds since 1970-01-01 00:00 UTC, as the program stores points in time.
  std::int64_t jetztMs() const;
  // The same moment in the process's local time zone. Throws when the system's time lies
  // outside the range a stored value may span (a set clock never does).
  LocalDateTime jetzt() const;
  // The local calendar year of the moment.
  int jahr() const { return jetzt().year; }
  // For what takes a C++ time point (the creation date of a PDF).
  std::chrono::system_clock::time_point zeitpunkt() const;

  // The clock stands at `ms` (epoch millis) until it is set again or runs.
  void stelle(std::int64_t ms);
  // The same for a local date-time, in the time zone the process has now.
  void stelle(const LocalDateTime& zeit) { stelle(toEpochMillis(zeit)); }
  // A set clock moves on by `dauerMs`; a running one is left alone.
  void vorstellen(std::int64_t dauerMs);
  // Back to the system clock.
  void laufen();
  bool gestellt() const { return _gestellt.load() != kLaeuft; }

 private:
  // No stored value reaches it (kMaxEpochMillis lies far inside), so it can mean "not set".
  static constexpr std::int64_t kLaeuft = std::numeric_limits<std::int64_t>::min();

  // Atomic, so that a reading on another thread never sees half of a setting.
  std::atomic<std::int64_t> _gestellt{kLaeuft};
};

}  // namespace orvel
