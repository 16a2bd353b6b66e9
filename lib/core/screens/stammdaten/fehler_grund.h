#pragma once

#include <exception>
#include <string>

namespace orvel {

// The short German reason of a failed operation, put behind what failed in the message at
// the bottom of the window: the database's own reason, or a general one for anything else.
std::string fehlerGrund(const std::exception& fehler);

}  // namespace orvel
