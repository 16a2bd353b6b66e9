#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/zeit.h"

namespace orvel {

// What a person types into a date field, read the way one writes a date by hand: "24.12.2026
// 17:00", "24.12.26 17:00", "24.12. 17:00" (the year of today), and in an end field "17:00"
// alone (the begin's day). A day field takes "24.12.2026", "24.12.26" or "24.12.".
class DatumZeitEingabe {
 public:
  // What the text is read against.
  struct Bezug {
    // Today, from the context's clock: the year of a date typed without one.
    LocalDateTime heute;
    // The begin, for an end field: a time typed alone lies on its day, or on the next day when
    // it is earlier than the begin's time (23:00 to 00:30 is one and a half hours).
    std::optional<std::int64_t> beginn;
  };

  // Milliseconds since the epoch, or the message for the field. Empty text is neither.
  struct Ergebnis {
    std::optional<std::int64_t> wert;
    std::optional<std::string> fehler;
  };

  static constexpr const char* kKeinDatumMitZeit =
      "Datum und Uhrzeit so eingeben: 24.12.2026 17:00";
  static constexpr const char* kKeinDatum = "Datum so eingeben: 24.12.2026";
  static constexpr const char* kAusserhalb = "Nur Tage von 1900 bis 2100";

  // A date with its time; a time alone is taken on the begin's day, else on today.
  static Ergebnis datumMitZeit(const std::string& text, const Bezug& bezug);
  // A day alone; its value is noon of that day, as the day fields hold it.
  static Ergebnis nurDatum(const std::string& text, const Bezug& bezug);

  // How a field shows its value for editing: "24.12.2026 17:00" or "24.12.2026".
  static std::string text(std::int64_t millis, bool nurDatum);
};

}  // namespace orvel
