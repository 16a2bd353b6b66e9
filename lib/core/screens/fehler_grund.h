#pragma once

#include <exception>
#include <string>

namespace orvel {

// The short German reason that follows "… wurde nicht gespeichert. " and the like in a
// message: the database's own wording for a DbError, the message itself for the program's
// own failures that are worded in German already (export, file, program files), and a plain
// hint for anything else.
std::string fehlerGrund(const std::exception& e);

}  // namespace orvel
