#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvel {

// Whether `a` comes before `b` in the German order of ICU: "Ökumenisches Zentrum" before
// "St. Petri", "ä" beside "a", upper and lower case alike until nothing else differs. Bytes
// order umlauts after "z" and every capital before any small letter.
bool deutschVor(std::string_view a, std::string_view b);

// Sorts names for display, stable, by the text `name` gives for each element.
template <class T, class Name>
void deutschSortieren(std::vector<T>& werte, Name name) {
  std::stable_sort(werte.begin(), werte.end(),
                   [&name](const T& a, const T& b) { return deutschVor(name(a), name(b)); });
}

}  // namespace orvel
