#pragma once

namespace orvel {

// The formatters' character classes are ASCII only, as in the regular expressions
// "[0-9]" and "[a-zA-Z]": a full-width digit or an umlaut is not accepted as input.

inline bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

inline bool isAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

inline bool isAsciiAlphanumeric(char32_t c) { return isAsciiDigit(c) || isAsciiLetter(c); }

inline char32_t toAsciiUpper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c; }

}  // namespace orvel
