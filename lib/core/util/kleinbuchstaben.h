#pragma once

#include <string>
#include <string_view>

namespace orvel {

// Lower case by the German rules of ICU, so that "SÜD" becomes "süd" and a search finds
// umlauts whichever case was typed. Ill-formed UTF-8 becomes U+FFFD.
std::string kleinbuchstaben(std::string_view utf8);

}  // namespace orvel
