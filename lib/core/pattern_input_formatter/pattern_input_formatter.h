#pragma once

#include <string>
#include <vector>

#include "pattern_input_formatter/formatter_engine.h"
#include "pattern_input_formatter/pattern_matcher.h"
#include "pattern_input_formatter/types.h"
#include "widgets/text_input_formatter.h"

namespace orvel {

// Fits what is typed into the best of a list of patterns such as "#,##": letters and digits
// fill the placeholders in order, the other pattern characters are put in as separators,
// unfilled placeholders show "#", and letters are written in upper case. An input that no
// pattern accepts is refused.
class PatternInputFormatter : public TextInputFormatter {
 public:
  explicit PatternInputFormatter(std::vector<std::string> patterns);

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

 private:
  // Backspace on a separator removes the letter or digit in front of it as well, otherwise
  // the formatter would put the separator straight back and the key would seem dead.
  static void _checkSeparatorDeletion(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue, std::u32string& raw);

  std::vector<std::string> _patterns;
  char32_t _placeholderSymbol = U'#';
  LetterCase _letterCase = LetterCase::upper;
  PatternMatcher _matcher;
  FormatterEngine _engine;
};

}  // namespace orvel
