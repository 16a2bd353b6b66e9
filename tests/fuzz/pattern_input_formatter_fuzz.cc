/*
 * Replays fuzz bytes as an editing session on the "#,##" pattern and traps on text that is not
 * empty, unchanged or a prefix of the pattern.
 */
#include <cstddef>
#include <cstdint>

#include "pattern_input_formatter/pattern_input_formatter.h"
#include "edit_script.h"

namespace {

// "#,##" with each place holding a digit or, not yet filled, "#".
bool fitsFactorPattern(const std::string& text) {
  constexpr std::string_view pattern = "#,##";
  if (text.size() > pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "1,#5" fits although a place before the 5 is open; "12" fails at index 1, which must be the
    // comma.
    const bool ok = pattern[i] == '#' ? ((text[i] >= '0' && text[i] <= '9') || text[i] == '#')
                                      : text[i] == pattern[i];
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const orvel::PatternInputFormatter formatter({"#,##"});
  orvel::fuzz::ByteReader in(data, size);
  orvel::fuzz::runSession(
      formatter, in, [](const orvel::TextEditingValue& old, const orvel::TextEditingValue& result) {
        orvel::fuzz::trapUnless(result.text.empty() || result.text == old.text ||
                                fitsFactorPattern(result.text));
      });
  return 0;
}
