#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/text_input_formatter.h"

namespace orvel {

// What to do with input longer than every mask. Only `allowed == false` is supported.
struct OverflowBehavior {
  bool allowed = false;
  std::string characterPattern;  // what surplus characters would have to match
};

// Decides whether an input character may stand where a mask has a wildcard.
using WildcardMatcher = bool (*)(char32_t);

class Defaults {
 public:
  // "#" takes a digit, "@" a letter (ASCII only). A new map on every call.
  static std::map<char32_t, WildcardMatcher> wildcardDefaultSet();
};

// Keeps a date field in the shape "##.##.####": only digits are kept, the dots are put in by
// the formatter, an edit that cannot be made to fit is refused, and the cursor stays behind
// the digit it followed. Whether the digits form a real date is for the form to decide.
class MuskeyFormatter : public TextInputFormatter {
 public:
  // Throws std::invalid_argument for `overflow.allowed`, which this formatter cannot honour.
  explicit MuskeyFormatter(OverflowBehavior overflow);

  // A new formatter for one date field ("tt.mm.jjjj").
  static MuskeyFormatter datumMaske();

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

  const OverflowBehavior& overflow() const { return _overflow; }

 private:
  static std::vector<std::u32string> _registerMasks(const std::vector<std::string>& masks);

  bool _isDecorator(char32_t c) const;
  bool _matchesWildcard(char32_t maskChar, char32_t input) const;
  bool _isWildcard(char32_t maskChar) const;

  int _numDecorators(std::u32string_view text) const;
  std::u32string _getClean(std::u32string_view text) const;
  const std::u32string* _findMask(std::u32string_view clean) const;
  std::u32string _buildMask(std::u32string_view clean, std::u32string_view mask) const;
  int _calculateNewCursor(std::u32string_view newText, int newCursor, std::u32string_view built,
                          int difference) const;
  TextEditingValue _default(const TextEditingValue& oldValue, const TextEditingValue& newValue,
                            std::u32string_view newText) const;
  TextEditingValue _addedDecorator(const TextEditingValue& oldValue, std::u32string_view oldText,
                                   const TextEditingValue& newValue,
                                   std::u32string_view newText) const;
  const std::u32string* _charByCharSearch(std::u32string_view text) const;
  int _moveToNextNonDecorator(std::u32string_view oldText, int oldCursor, int from) const;

  OverflowBehavior _overflow;
  std::vector<std::u32string> _masks;  // shortest first
  std::map<char32_t, WildcardMatcher> _wildcards;
  std::vector<char32_t> _decorators;
};

// A stored raw date yyyymmdd as dd.mm.yyyy (20240512 gives "12.05.2024"). Anything that is
// not exactly eight digits, and a missing value, gives the empty text.
std::string convertRawDateZumDatumMitPunkt(std::optional<std::int64_t> value);
std::string convertRawDateZumDatumMitPunkt(std::string_view text);

}  // namespace orvel
