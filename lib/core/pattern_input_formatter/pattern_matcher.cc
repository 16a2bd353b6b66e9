#include "pattern_input_formatter/pattern_matcher.h"

#include <algorithm>
#include <stdexcept>

#include "pattern_input_formatter/pattern_detector.h"
#include "util/char_class.h"
#include "util/code_points.h"

namespace orvel {

namespace {

bool isPlaceholderCharacter(char32_t c) { return isAsciiLetter(c) || c == U'#'; }

bool suits(char32_t input, char32_t placeholder, std::u32string_view pattern) {
  return PatternDetector::expectsDigit(placeholder, pattern) ? isAsciiDigit(input)
                                                             : isAsciiLetter(input);
}

}  // namespace

void PatternMatcher::buildAndCacheMaskStructure(const std::string& pattern) {
  std::vector<MaskSlot> slots;
  int placeholders = 0;
  for (char32_t c : utf8ToU32(pattern)) {
    if (isPlaceholderCharacter(c)) {
      slots.push_back(MaskSlot{c, true, placeholders++});
    } else {
      slots.push_back(MaskSlot{c, false, -1});
    }
  }
  _maskCache.insert_or_assign(pattern, std::move(slots));
  _placeholderCounts.insert_or_assign(pattern, placeholders);
}

const std::vector<MaskSlot>& PatternMatcher::getMaskStructure(const std::string& pattern) const {
  const auto found = _maskCache.find(pattern);
  if (found == _maskCache.end()) {
    throw std::out_of_range("PatternMatcher: pattern not registered: " + pattern);
  }
  return found->second;
}

int PatternMatcher::_placeholderCount(const std::string& pattern) const {
  const auto found = _placeholderCounts.find(pattern);
  if (found == _placeholderCounts.end()) {
    throw std::out_of_range("PatternMatcher: pattern not registered: " + pattern);
  }
  return found->second;
}

PatternMatcher::Walk PatternMatcher::_walk(std::u32string_view raw,
                                           const std::string& pattern) const {
  const std::u32string text = utf8ToU32(pattern);
  Walk walk;
  std::size_t i = 0;
  for (const MaskSlot& slot : getMaskStructure(pattern)) {
    if (i == raw.size()) break;
    if (!slot.isPlaceholder) continue;
    if (!suits(raw[i], slot.character, text)) {
      walk.mismatch = true;
      break;
    }
    ++walk.matched;
    ++i;
  }
  return walk;
}

bool PatternMatcher::canInputMatchPattern(std::u32string_view raw,
                                          const std::string& pattern) const {
  return !_walk(raw, pattern).mismatch;
}

int PatternMatcher::_calculatePatternScore(std::u32string_view raw,
                                           const std::string& pattern) const {
  const Walk walk = _walk(raw, pattern);
  return 10 * walk.matched - (walk.mismatch ? 100 : 0);
}

std::optional<std::string> PatternMatcher::findBestMatch(const std::vector<std::string>& patterns,
                                                         std::u32string_view raw) const {
  struct Candidate {
    const std::string* pattern;
    int score;
    bool startsWithTwoLetters;
    int placeholders;
    std::size_t length;
  };
  std::vector<Candidate> candidates;
  for (const std::string& pattern : patterns) {
    if (!canInputMatchPattern(raw, pattern)) continue;
    const std::u32string text = utf8ToU32(pattern);
    candidates.push_back(
        Candidate{&pattern, _calculatePatternScore(raw, pattern),
                  text.size() >= 2 && isAsciiLetter(text[0]) && isAsciiLetter(text[1]),
                  _placeholderCount(pattern), text.size()});
  }
  if (candidates.empty()) return std::nullopt;

  // A single typed character says little; a pattern that opens with two letters (a code
  // such as "AA-###") should then not win over a plain one merely by being longer.
  const bool singleCharacter = raw.size() == 1;
  // Stable, so that patterns equal in every respect keep the caller's order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [singleCharacter](const Candidate& a, const Candidate& b) {
                     if (a.score != b.score) return a.score > b.score;
                     if (singleCharacter && a.startsWithTwoLetters != b.startsWithTwoLetters) {
                       return b.startsWithTwoLetters;
                     }
                     if (a.placeholders != b.placeholders) return a.placeholders > b.placeholders;
                     return a.length > b.length;
                   });
  return *candidates.front().pattern;
}

}  // namespace orvel
