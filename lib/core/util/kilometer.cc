#include "util/kilometer.h"

#include <charconv>
#include <cmath>

namespace orvel {

namespace {

bool leerzeichen(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<double> Kilometer::lesen(std::string_view text) {
  while (!text.empty() && leerzeichen(text.front())) text.remove_prefix(1);
  while (!text.empty() && leerzeichen(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0.0;

  std::string zahl(text);
  for (char& c : zahl) {
    if (c == ',') c = '.';
  }
  // from_chars would also take "inf", "nan" and hexadecimal forms; only plain
  // decimal notation is a kilometre figure.
  std::size_t i = 0;
  if (zahl[i] == '+' || zahl[i] == '-') ++i;
  const auto ziffern = [&] {
    std::size_t start = i;
    while (i < zahl.size() && zahl[i] >= '0' && zahl[i] <= '9') ++i;
    return i - start;
  };
  std::size_t stellen = ziffern();
  if (i < zahl.size() && zahl[i] == '.') {
    ++i;
    stellen += ziffern();
  }
  if (stellen == 0) return std::nullopt;
  if (i < zahl.size() && (zahl[i] == 'e' || zahl[i] == 'E')) {
    ++i;
    if (i < zahl.size() && (zahl[i] == '+' || zahl[i] == '-')) ++i;
    if (ziffern() == 0) return std::nullopt;
  }
  if (i != zahl.size()) return std::nullopt;

  const char* anfang = zahl.data() + (zahl[0] == '+' ? 1 : 0);
  double wert = 0;
  auto [ende, fehler] = std::from_chars(anfang, zahl.data() + zahl.size(), wert);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size() || !std::isfinite(wert)) {
    return std::nullopt;
  }
  return wert;
}

}  // namespace orvel
