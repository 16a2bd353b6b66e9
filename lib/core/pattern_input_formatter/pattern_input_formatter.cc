#include "pattern_input_formatter/pattern_input_formatter.h"

#include <algorithm>

#include "util/char_class.h"
#include "util/code_points.h"

namespace orvel {

PatternInputFormatter::PatternInputFormatter(std::vector<std::string> patterns)
    : _patterns(std::move(patterns)), _engine(_placeholderSymbol, _letterCase) {
  for (const std::string& pattern : _patterns) _matcher.buildAndCacheMaskStructure(pattern);
}

TextEditingValue PatternInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                         const TextEditingValue& newValue) const {
  if (newValue.text.empty()) return TextEditingValue::collapsed("", 0);

  std::u32string raw = utf8ToU32(newValue.text);
  std::erase_if(raw, [](char32_t c) { return !isAsciiAlphanumeric(c); });
  _checkSeparatorDeletion(oldValue, newValue, raw);

  const std::optional<std::string> pattern = _matcher.findBestMatch(_patterns, raw);
  if (!pattern) return oldValue;

  FormattedResult result =
      _engine.buildFormattedString(raw, _matcher.getMaskStructure(*pattern),
                                   FormatterEngine::calculateCursorInAlphanumeric(newValue));
  return TextEditingValue::collapsed(std::move(result.text), result.cursorPosition);
}

void PatternInputFormatter::_checkSeparatorDeletion(const TextEditingValue& oldValue,
                                                    const TextEditingValue& newValue,
                                                    std::u32string& raw) {
  const std::u32string oldText = utf8ToU32(oldValue.text);
  const int oldLen = static_cast<int>(oldText.size());
  const int newCursor = newValue.selectionBase;
  if (utf8Length(newValue.text) != oldLen - 1 || newCursor < 0 || newCursor >= oldLen ||
      oldValue.selectionBase != newCursor + 1 || isAsciiAlphanumeric(oldText[newCursor])) {
    return;
  }
  const auto n = static_cast<std::size_t>(
      std::count_if(oldText.begin(), oldText.begin() + newCursor, isAsciiAlphanumeric));
  // The bound matters only for a new value that is not the old one minus that separator.
  if (n >= 1 && n <= raw.size()) raw.erase(n - 1, 1);
}

}  // namespace orvel
