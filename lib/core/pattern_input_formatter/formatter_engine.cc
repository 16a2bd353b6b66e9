#include "pattern_input_formatter/formatter_engine.h"

#include <algorithm>

#include "util/char_class.h"
#include "util/code_points.h"

namespace orvel {

FormatterEngine::FormatterEngine(char32_t placeholderSymbol, LetterCase letterCase)
    : _placeholderSymbol(placeholderSymbol), _letterCase(letterCase) {}

bool FormatterEngine::_shouldAddSeparator(std::u32string_view raw) { return !raw.empty(); }

FormattedResult FormatterEngine::buildFormattedString(std::u32string_view raw,
                                                      const std::vector<MaskSlot>& slots,
                                                      int cursorCount) const {
  std::u32string output;
  std::size_t i = 0;
  int cursor = 0;
  bool found = false;
  for (const MaskSlot& slot : slots) {
    if (!slot.isPlaceholder) {
      if (!_shouldAddSeparator(raw)) break;
      const bool cursorBeforeSeparator = found && cursor == static_cast<int>(output.size());
      output.push_back(slot.character);
      // The next thing to type belongs behind the separator, so the cursor goes there.
      if (cursorBeforeSeparator) cursor = static_cast<int>(output.size());
    } else if (i < raw.size()) {
      output.push_back(_letterCase == LetterCase::upper ? toAsciiUpper(raw[i]) : raw[i]);
      ++i;
      if (!found && static_cast<int>(i) == cursorCount) {
        cursor = static_cast<int>(output.size());
        found = true;
      }
    } else {
      if (raw.empty()) break;
      output.push_back(_placeholderSymbol);
    }
  }
  const int outputLength = static_cast<int>(output.size());
  if (!found) cursor = outputLength;
  return FormattedResult{u32ToUtf8(output), std::clamp(cursor, 0, outputLength)};
}

int FormatterEngine::calculateCursorInAlphanumeric(const TextEditingValue& value) {
  if (value.selectionBase <= 0) return 0;
  const std::u32string text = utf8ToU32(value.text);
  const auto end = text.begin() + std::min<std::size_t>(value.selectionBase, text.size());
  return static_cast<int>(std::count_if(text.begin(), end, isAsciiAlphanumeric));
}

}  // namespace orvel
