#pragma once

#include <optional>
#include <string>

namespace orvel {

// The text colour of a pay-rate group, as "#RRGGBB"; none means the theme's normal text colour.
// The main screen's list, the year overview and its chart colour a group alike. The comparison
// is exact and case-sensitive.
std::optional<std::string> setEntgeltgruppeStyle(const std::string& gruppe);

}  // namespace orvel
