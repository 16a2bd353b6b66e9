#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Small text conversions that the report form needs. They stay private to the reports
// for now; once the shared date and number helpers exist, these give way to them.
namespace orvel::pdftexte {

// German short date of an instant in local time, ICU skeleton "yMd" of de_DE: "5.3.2024".
std::string kurzDatum(std::int64_t millisekunden);

// The shortest decimal text that reads back as the same double, with at least one digit
// after the point and a decimal comma: 1.0 -> "1,0", 0.1 + 0.2 -> "0,30000000000000004".
std::string dezimalMitKomma(double wert);

// A real number as SQL literal that SQLite reads back as the same double.
std::string sqlReal(double wert);

// 8-digit yyyymmdd -> "dd.mm.yyyy"; anything else (or nothing) -> "".
std::string convertRawDateZumDatumMitPunkt(std::optional<std::int64_t> roh);

}  // namespace orvel::pdftexte
