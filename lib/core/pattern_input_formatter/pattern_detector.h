#pragma once

#include <string_view>

namespace orvel {

// Which placeholders of a pattern take digits. Letters are placeholders too, so a pattern
// such as "AA-###" can ask for letters; the date and time letters d, M, y, H, m and s take
// digits, but only in a pattern that is recognisably a date or time.
class PatternDetector {
 public:
  static bool expectsDigit(char32_t character, std::u32string_view pattern);

  // True when the pattern has one of "/", "-", ":" and one of the letters "dMyHms".
  static bool isDateTimePattern(std::u32string_view pattern);
};

}  // namespace orvel
