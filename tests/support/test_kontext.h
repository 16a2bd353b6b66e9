#pragma once

#include <memory>
#include <string>

#include "app_zustand.h"

namespace orvel::test {

// A context of its own on a fresh scratch folder: the database (with the schema in place) and
// the settings file lie inside it, the default backup folder beside them. Nothing of the
// program's own paths in the private HOME is shared with it.
std::unique_ptr<AppZustand> frischerKontext(const std::string& name = "kontext");

}  // namespace orvel::test
