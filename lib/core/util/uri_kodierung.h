#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvel {

// Percent-encoding of one URI component: ASCII letters, digits and - _ . ! ~ * ' ( ) stay,
// every other byte of the UTF-8 text becomes %XX with upper-case hex digits ("„" gives
// "%E2%80%9E", a space "%20").
std::string encodeUriComponent(const std::string& utf8);

// The query part of a URI: key=value for each entry in the given order, both encoded as a
// component, joined by "&".
std::string encodeQueryParameters(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace orvel
