#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvel {

// Labels for a legend: each name that is wider than `hoechstens` loses characters from its
// middle ("Ev. Kirchengem…St. Marien"), where names of one kind differ least. Labels stay
// apart: where two would come out alike, both keep more of their middle, and names that are
// alike in full are told apart by their place in the list (" (2)").
// `breite` measures a text in the caller's unit (characters, points).
std::vector<std::string> eindeutigeKurzNamen(
    const std::vector<std::string>& namen, double hoechstens,
    const std::function<double(const std::string&)>& breite);

// The width in characters (code points), for labels measured in characters.
double zeichenAnzahl(const std::string& text);

}  // namespace orvel
