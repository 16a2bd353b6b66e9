#include "widgets/datum_eingabe_formatierer.h"

#include <algorithm>
#include <stdexcept>

#include "util/char_class.h"
#include "util/code_points.h"

namespace orvel {

namespace {

int length(std::u32string_view text) { return static_cast<int>(text.size()); }

}  // namespace

std::map<char32_t, WildcardMatcher> Defaults::wildcardDefaultSet() {
  return {{U'#', &isAsciiDigit}, {U'@', &isAsciiLetter}};
}

MuskeyFormatter::MuskeyFormatter(OverflowBehavior overflow)
    : _overflow(std::move(overflow)),
      _masks(_registerMasks({"##.##.####"})),
      _wildcards(Defaults::wildcardDefaultSet()),
      _decorators{U' ', U'.', U'(', U')', U'-', U'+', U'|', U'/', U':'} {
  if (_overflow.allowed) {
    throw std::invalid_argument("MuskeyFormatter: input longer than the mask cannot be kept");
  }
}

MuskeyFormatter MuskeyFormatter::datumMaske() {
  return MuskeyFormatter(OverflowBehavior{false, "[0-9]"});
}

std::vector<std::u32string> MuskeyFormatter::_registerMasks(const std::vector<std::string>& masks) {
  std::vector<std::u32string> result;
  result.reserve(masks.size());
  for (const std::string& mask : masks) result.push_back(utf8ToU32(mask));
  // With several masks the shortest that fits must win, so that input grows into the longer.
  std::stable_sort(result.begin(), result.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  return result;
}

bool MuskeyFormatter::_isDecorator(char32_t c) const {
  return std::find(_decorators.begin(), _decorators.end(), c) != _decorators.end();
}

bool MuskeyFormatter::_isWildcard(char32_t maskChar) const { return _wildcards.contains(maskChar); }

bool MuskeyFormatter::_matchesWildcard(char32_t maskChar, char32_t input) const {
  const auto found = _wildcards.find(maskChar);
  return found != _wildcards.end() && found->second(input);
}

TextEditingValue MuskeyFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                   const TextEditingValue& newValue) const {
  const std::u32string oldText = utf8ToU32(oldValue.text);
  const std::u32string newText = utf8ToU32(newValue.text);
  const int oldLen = length(oldText);
  const int newLen = length(newText);
  const int oldDec = _numDecorators(oldText);
  const int newDec = _numDecorators(newText);

  if (!oldValue.isCollapsed()) return _default(oldValue, newValue, newText);
  if (newLen == oldLen - 1) {
    // Nothing but separators left (an emptied field above all): nothing to reformat.
    if (newDec == newLen) return newValue;
    return _default(oldValue, newValue, newText);
  }
  if (oldLen - oldDec == newLen - newDec && newLen == oldLen + 1) {
    return _addedDecorator(oldValue, oldText, newValue, newText);
  }
  return _default(oldValue, newValue, newText);
}

int MuskeyFormatter::_numDecorators(std::u32string_view text) const {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [this](char32_t c) { return _isDecorator(c); }));
}

std::u32string MuskeyFormatter::_getClean(std::u32string_view text) const {
  std::u32string clean;
  for (char32_t c : text) {
    if (!_isDecorator(c)) clean.push_back(c);
  }
  return clean;
}

const std::u32string* MuskeyFormatter::_findMask(std::u32string_view clean) const {
  for (const std::u32string& mask : _masks) {
    std::size_t k = 0;
    std::size_t j = 0;
    bool accepted = false;
    while (true) {
      if (j == clean.size()) {
        accepted = true;
        break;
      }
      if (k == mask.size()) break;
      if (_isDecorator(mask[k])) {
        ++k;
      } else if (_isWildcard(mask[k])) {
        if (!_matchesWildcard(mask[k], clean[j])) break;
        ++k;
        ++j;
      } else {
        if (clean[j] != mask[k]) break;
        ++k;
        ++j;
      }
    }
    if (accepted) return &mask;
  }
  return nullptr;
}

std::u32string MuskeyFormatter::_buildMask(std::u32string_view clean,
                                           std::u32string_view mask) const {
  std::u32string built;
  std::size_t i = 0;
  std::size_t j = 0;
  // A separator is written only once a character follows it: "12" stays "12", "123" is "12.3".
  while (j < clean.size() && i < mask.size()) {
    if (_isDecorator(mask[i])) {
      built.push_back(mask[i]);
    } else {
      built.push_back(clean[j]);
      ++j;
    }
    ++i;
  }
  return built;
}

int MuskeyFormatter::_calculateNewCursor(std::u32string_view newText, int newCursor,
                                         std::u32string_view built, int difference) const {
  if (newCursor < 0) return 0;
  const std::size_t end =
      std::min<std::size_t>(static_cast<std::size_t>(newCursor), newText.size());
  const int target = difference + (static_cast<int>(end) - _numDecorators(newText.substr(0, end)));
  if (target <= 0) return 0;
  int count = 0;
  for (std::size_t i = 0; i < built.size(); ++i) {
    if (!_isDecorator(built[i]) && ++count == target) return static_cast<int>(i) + 1;
  }
  return length(built);
}

TextEditingValue MuskeyFormatter::_default(const TextEditingValue& oldValue,
                                           const TextEditingValue& newValue,
                                           std::u32string_view newText) const {
  const std::u32string clean = _getClean(newText);
  const std::u32string* mask = _findMask(clean);
  if (mask == nullptr) return oldValue;
  const std::u32string built = _buildMask(clean, *mask);
  const int difference =
      (length(built) - _numDecorators(built)) - (length(newText) - _numDecorators(newText));
  const int cursor = _calculateNewCursor(newText, newValue.selectionBase, built, difference);
  return TextEditingValue::collapsed(u32ToUtf8(built), cursor);
}

TextEditingValue MuskeyFormatter::_addedDecorator(const TextEditingValue& oldValue,
                                                  std::u32string_view oldText,
                                                  const TextEditingValue& newValue,
                                                  std::u32string_view newText) const {
  const int cursor = newValue.selectionBase;
  if (cursor != length(newText)) {
    // A separator typed inside the text only steps over the separator there.
    // Clamped because nothing ties the old cursor to the new one but the caller's good faith.
    const int oldCursor = std::clamp(oldValue.selectionBase, -1, length(oldText));
    const int moved = _moveToNextNonDecorator(oldText, oldCursor, cursor);
    return TextEditingValue::collapsed(oldValue.text, std::clamp(moved, 0, length(oldText)));
  }
  const std::u32string* mask = _charByCharSearch(newText);
  if (mask == nullptr || cursor - 1 >= length(*mask)) return oldValue;
  // Typed at the end, the separator is kept only where the mask has that very separator.
  if ((*mask)[cursor - 1] == newText[cursor - 1]) return newValue;
  return oldValue;
}

const std::u32string* MuskeyFormatter::_charByCharSearch(std::u32string_view text) const {
  for (const std::u32string& mask : _masks) {
    if (text.size() > mask.size()) continue;
    bool fits = true;
    for (std::size_t j = 0; j < text.size() && fits; ++j) {
      fits = text[j] == mask[j] || _matchesWildcard(mask[j], text[j]);
    }
    if (fits) return &mask;
  }
  return nullptr;
}

int MuskeyFormatter::_moveToNextNonDecorator(std::u32string_view oldText, int oldCursor,
                                             int from) const {
  int count = 0;
  for (int i = std::max(from, 0); i < length(oldText) && _isDecorator(oldText[i]); ++i) ++count;
  return oldCursor + count + 1;
}

std::string convertRawDateZumDatumMitPunkt(std::optional<std::int64_t> value) {
  if (!value) return "";
  return convertRawDateZumDatumMitPunkt(std::to_string(*value));
}

std::string convertRawDateZumDatumMitPunkt(std::string_view text) {
  // A negative number or stray characters would still be eight characters long; they are
  // not a stored date, and cutting them up would show nonsense such as "67.45.-123".
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) {
        return isAsciiDigit(static_cast<unsigned char>(c));
      })) {
    return "";
  }
  std::string result;
  result.append(text.substr(6, 2)).append(".").append(text.substr(4, 2)).append(".");
  result.append(text.substr(0, 4));
  return result;
}

}  // namespace orvel
