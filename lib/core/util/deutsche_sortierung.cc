#include "util/deutsche_sortierung.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace orvel {

namespace {

// Made once: opening a collator reads its rules. Comparing through a const collator is safe
// from several threads.
const icu::Collator& deutscherCollator() {
  static const std::unique_ptr<const icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("de"), status));
    if (U_FAILURE(status) || !c) {
      throw std::runtime_error(std::string("Deutsche Sortierung fehlt: ") + u_errorName(status));
    }
    return std::unique_ptr<const icu::Collator>(std::move(c));
  }();
  return *collator;
}

icu::StringPiece stueck(std::string_view text) {
  return {text.data(), static_cast<std::int32_t>(text.size())};
}

}  // namespace

bool deutschVor(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult ergebnis = deutscherCollator().compareUTF8(stueck(a), stueck(b), status);
  // Ill-formed text the collator refuses still gets a fixed place.
  if (U_FAILURE(status)) return a < b;
  return ergebnis == UCOL_LESS;
}

}  // namespace orvel
