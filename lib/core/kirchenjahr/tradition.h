#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "kirchenjahr/kirchenjahr.h"

namespace orvel::kirchenjahr {

// The traditions in the order the forms offer them.
inline constexpr std::array<Tradition, 3> kJedeTradition = {
    Tradition::evangelisch, Tradition::katholisch, Tradition::keines};

// The word a parish's tradition is kept as, in the database and in the settings file, and shown
// as on the forms: "evangelisch", "katholisch", "keines".
std::string_view traditionWort(Tradition tradition);
// How the forms offer it: "Evangelisch", "Katholisch", "Keines".
std::string_view traditionText(Tradition tradition);
// The tradition of that word; none for any other text.
std::optional<Tradition> traditionAusWort(std::string_view wort);

}  // namespace orvel::kirchenjahr
