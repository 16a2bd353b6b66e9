#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern_input_formatter/types.h"

namespace orvel {

// Keeps the slot structure of each registered pattern and picks the pattern that fits the
// letters and digits typed so far.
class PatternMatcher {
 public:
  void buildAndCacheMaskStructure(const std::string& pattern);

  // Throws std::out_of_range for a pattern that was not registered.
  const std::vector<MaskSlot>& getMaskStructure(const std::string& pattern) const;

  // The best registered pattern for `raw` (letters and digits only), or none.
  std::optional<std::string> findBestMatch(const std::vector<std::string>& patterns,
                                           std::u32string_view raw) const;

  // Whether each typed character suits its placeholder. Input beyond the last placeholder
  // is not examined: the formatter drops it.
  bool canInputMatchPattern(std::u32string_view raw, const std::string& pattern) const;

 private:
  // Placeholders filled by `raw` before the first character that does not suit its place.
  struct Walk {
    int matched = 0;
    bool mismatch = false;
  };
  Walk _walk(std::u32string_view raw, const std::string& pattern) const;
  int _calculatePatternScore(std::u32string_view raw, const std::string& pattern) const;
  int _placeholderCount(const std::string& pattern) const;

  std::map<std::string, std::vector<MaskSlot>, std::less<>> _maskCache;
  std::map<std::string, int, std::less<>> _placeholderCounts;
};

}  // namespace orvel
