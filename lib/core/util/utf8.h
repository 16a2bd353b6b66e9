#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvel {

// One character of a UTF-8 text: its code point and the bytes it occupies in the text.
// A byte that does not start a well-formed sequence becomes a character of its own with
// `gueltig` false and the replacement character as code point, so that malformed input is
// still counted and split deterministically.
struct Utf8Zeichen {
  char32_t codePoint = 0;
  std::string_view bytes;
  bool gueltig = true;
};

std::vector<Utf8Zeichen> utf8Zerlegen(std::string_view text);

// Number of characters (code points) in the text, counted as utf8Zerlegen splits it.
std::size_t utf8Laenge(std::string_view text);

}  // namespace orvel
