#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel {

// Calendar dates typed as "tt.mm.jjjj" and stored as the integer yyyymmdd. Lengths count
// characters (code points), not bytes.

// The characters 7-10, 4-5 and 1-2 of a 10-character text joined, e.g. "01.09.2015" gives
// "20150901"; any other length gives the empty text. The characters are not checked.
std::string convertDatumZuDate(const std::string& text);

// True when the text is exactly 8 ASCII digits yyyymmdd naming a real day of the (proleptic)
// Gregorian calendar, e.g. "20240229" but not "20230229" or "20240431".
bool isValidDate(const std::string& yyyymmdd);

// True for a real day of the (proleptic) Gregorian calendar: month 1 to 12, day within it.
bool istTag(int jahr, int monat, int tag);

// Year padded to 4 digits, month and day to 2, without separators: (2015, 9, 1) gives
// "20150901". A negative year keeps its sign in front of the padded digits.
std::string toOriginalFormatString(int year, int month, int day);

// The stored form of a date field: convertDatumZuDate read as an integer; none for a text
// of another length or when the rearranged characters are not an integer.
std::optional<std::int64_t> datumTextZuZahl(const std::string& text);

// The check of a date field: the empty text passes; a 10-character text passes when it names
// a real day with a four-digit year from 1000 on; everything else fails.
bool istGueltigesDatumsfeld(const std::string& text);

}  // namespace orvel
