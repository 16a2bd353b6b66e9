#pragma once

#include <exception>
#include <string>

namespace orvel {

// The short German reason that follows "… wurde nicht gespeichert. " and the like in a
// message: the database's own wording for a DbError, a plain hint for anything else.
std::string fehlerGrund(const std::exception& e);

}  // namespace orvel
