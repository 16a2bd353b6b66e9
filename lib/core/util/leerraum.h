#pragma once

#include <string_view>

namespace orvel {

// The text without the blanks, tabs and line breaks before and after it.
std::string_view ohneLeerraumRand(std::string_view text);

}  // namespace orvel
