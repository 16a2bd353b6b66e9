#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// Numbers as the program shows them: German digits (a dot between thousands, a comma before
// the decimals) rounded the way a spreadsheet rounds, so that a screen shows for a value
// what the statement workbook shows for it. No text depends on the process locale.

// The value times 10^stellen (stellen 0 to 6), rounded as a spreadsheet rounds: first to the
// 15 significant digits it computes with, then half away from zero. So 1.005, which a double
// holds a little below, gives 101 hundredths, as the spreadsheet shows 1,01. Not finite: 0.
std::int64_t gerundet(double wert, int stellen);

// Exactly `stellen` decimals: "1.234,50", "-0,25", "0,00", "17". A value that rounds to
// zero has no sign.
std::string deutscheZahl(double wert, int stellen);

// At most `stellen` decimals, trailing zeros left out, and the comma with them when none
// remain: "12,5", "1.250,5", "300".
std::string deutscheZahlOhneNullen(double wert, int stellen);

// An amount in cents: "1.234,50 €", with a no-break space so that the sign stays with the
// number when a line breaks. Amounts are Geld (util/geld.h), which shows itself through this.
std::string euroText(std::int64_t cent);

// The shortest text that reads back as exactly the same double, with a comma for the point
// and no thousands dots, since a form field reads it back: "19,2", "20,0", "1234,5".
std::string kuerzesteDezimalMitKomma(double wert);

}  // namespace orvel
