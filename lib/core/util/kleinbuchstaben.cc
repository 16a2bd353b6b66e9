#include "util/kleinbuchstaben.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace orvel {

std::string kleinbuchstaben(std::string_view utf8) {
  static const icu::Locale kDeutsch("de");
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  text.toLower(kDeutsch);
  std::string ergebnis;
  text.toUTF8String(ergebnis);
  return ergebnis;
}

}  // namespace orvel
