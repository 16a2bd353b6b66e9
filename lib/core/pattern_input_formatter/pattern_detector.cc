#include "pattern_input_formatter/pattern_detector.h"

namespace orvel {

namespace {

constexpr std::u32string_view kDateTimeLetters = U"dMyHms";
constexpr std::u32string_view kDateTimeSeparators = U"/-:";

}  // namespace

bool PatternDetector::expectsDigit(char32_t character, std::u32string_view pattern) {
  if (character == U'#') return true;
  if (kDateTimeLetters.find(character) != std::u32string_view::npos) {
    return isDateTimePattern(pattern);
  }
  return false;
}

bool PatternDetector::isDateTimePattern(std::u32string_view pattern) {
  return pattern.find_first_of(kDateTimeSeparators) != std::u32string_view::npos &&
         pattern.find_first_of(kDateTimeLetters) != std::u32string_view::npos;
}

}  // namespace orvel
