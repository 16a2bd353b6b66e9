#pragma once

#include <cstdint>
#include <string>

#include "util/zeit.h"

namespace orvel {

// German date texts (ICU, locale de_DE, whatever the process locale is). Milliseconds are
// read in the process's local time zone, the same zone toEpochMillis stores in. A value
// that cannot be turned into a date (outside ±kMaxEpochMillis) gives the empty text.
//
// The formatters are built once and reused: lists format thousands of rows. They are not
// safe for concurrent use; the program formats on its one UI thread.

// "14. März 2024 09:30"
std::string langesDatumMitZeit(std::int64_t millis);
std::string langesDatumMitZeit(const LocalDateTime& zeit);

// "14. März 2024"
std::string langesDatum(const LocalDateTime& zeit);

// "Do., 14. März 2024 09:30"
std::string convertIntToWoDateTime(std::int64_t millis);
std::string convertIntToWoDateTime(const LocalDateTime& zeit);

// "5.3.2024"
std::string kurzesDatum(std::int64_t millis);
std::string kurzesDatum(const LocalDateTime& zeit);

// "3. Dez. 2026"
std::string mittleresDatum(std::int64_t millis);
std::string mittleresDatum(const LocalDateTime& zeit);

// Month names (monat 1 to 12) as they stand alone, not inside a date: "Mär" and "März 2024"
// (inside a date the short form is "März" and others carry a dot: "Jan."). Empty text for a
// month outside 1 to 12.
std::string monatsNameKurz(int monat);
std::string monatUndJahr(int jahr, int monat);

}  // namespace orvel
