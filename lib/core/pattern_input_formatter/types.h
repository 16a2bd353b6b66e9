#pragma once

#include <string>

namespace orvel {

// One character of a pattern such as "#,##".
struct MaskSlot {
  char32_t character = 0;
  bool isPlaceholder = false;  // a letter or "#"; anything else is a separator
  int placeholderIndex = -1;   // position among the placeholders; -1 for a separator

  bool operator==(const MaskSlot&) const = default;
};

struct FormattedResult {
  std::string text;        // UTF-8
  int cursorPosition = 0;  // in code points
};

// How letters are written into placeholders.
enum class LetterCase { asTyped, upper };

}  // namespace orvel
