#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel {

// The shortest decimal text that reads back as exactly the same double, always in plain
// positional notation with a point and at least one digit after it: 2.0 gives "2.0", 19.2
// gives "19.2", 0.1 + 0.2 gives "0.30000000000000004", 1e22 gives "10000000000000000000000.0".
// Such a text can go into SQL and read back as the same value. Not for NaN or infinities
// (they give "nan", "inf" or "-inf" without a point).
std::string kuerzesteDezimal(double wert);

// Reads a whole text, after trimming ASCII white space, as a decimal number: "12", "12.5",
// ".5", "5.", "-3", "+3", "1e3". None for "", "12,5", "abc", "1.2.3" and for anything that
// is not a finite double: "NaN", "Infinity" and numbers too large or too close to zero for a
// double (1e400, 1e-400) are refused, because a rate or hour factor like that can only be a
// typing error, and SQLite would store NaN as NULL and spread infinity through every sum.
std::optional<double> parseDouble(const std::string& text);

// An optional sign ('+' or '-') followed by decimal digits, nothing else; none when empty,
// malformed or outside the 64-bit range.
std::optional<std::int64_t> parseInt64(const std::string& text);

}  // namespace orvel
