#pragma once

#include <string_view>
#include <vector>

#include "pattern_input_formatter/types.h"
#include "widgets/text_editing_value.h"

namespace orvel {

// Lays the typed letters and digits into a pattern's slots and places the cursor.
class FormatterEngine {
 public:
  explicit FormatterEngine(char32_t placeholderSymbol = U'#',
                           LetterCase letterCase = LetterCase::upper);

  // `raw` holds letters and digits only; `cursorCount` is how many of them stand before the
  // cursor. Placeholders without input show the placeholder symbol; separators appear only
  // once something was typed; input beyond the last placeholder is dropped.
  FormattedResult buildFormattedString(std::u32string_view raw, const std::vector<MaskSlot>& slots,
                                       int cursorCount) const;

  // Letters and digits in the value's text before its cursor.
  static int calculateCursorInAlphanumeric(const TextEditingValue& value);

 private:
  static bool _shouldAddSeparator(std::u32string_view raw);

  char32_t _placeholderSymbol;
  LetterCase _letterCase;
};

}  // namespace orvel
