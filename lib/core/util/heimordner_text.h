#pragma once

#include <string>

namespace orvel {

// The text as a message shows it: every path in it that starts with the home folder `home`
// (a whole folder: "/home/anna/…", not "/home/annabel/…") begins with "~" instead.
std::string heimordnerAlsTilde(const std::string& text, std::string home);

}  // namespace orvel
