/*
 * Replays fuzz bytes as an editing session on the date mask and traps when a result is neither the
 * old text nor a prefix of the mask.
 */
#include <cstddef>
#include <cstdint>

#include "widgets/datum_eingabe_formatierer.h"
#include "edit_script.h"

namespace {

// A prefix of "##.##.####"; it may end with a dot that was typed.
bool fitsDateMask(const std::string& text) {
  constexpr std::string_view mask = "##.##.####";
  if (text.size() > mask.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "12.0" fits, while "1.2" fails at index 1, where the mask wants a digit.
    const bool ok = mask[i] == '#' ? (text[i] >= '0' && text[i] <= '9') : text[i] == mask[i];
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const orvel::MuskeyFormatter formatter = orvel::MuskeyFormatter::datumMaske();
  orvel::fuzz::ByteReader in(data, size);
  orvel::fuzz::runSession(
      formatter, in, [](const orvel::TextEditingValue& old, const orvel::TextEditingValue& result) {
        orvel::fuzz::trapUnless(result.text == old.text || fitsDateMask(result.text));
      });
  return 0;
}
