#include "util/dezimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "util/leerraum.h"

namespace orvel {

namespace {

// from_chars does not accept a leading '+'. Dropping it is right only when a digit or the
// point follows, or "+-3" would pass.
std::string_view ohnePlus(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' &&
      (text[1] == '.' || (text[1] >= '0' && text[1] <= '9'))) {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::string kuerzesteDezimal(double wert) {
  // The longest fixed text is that of the smallest subnormal: "0." and 324 digits.
  std::array<char, 400> puffer{};
  const auto [ende, fehler] =
      std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert, std::chars_format::fixed);
  if (fehler != std::errc()) return {};
  std::string text(puffer.data(), ende);
  if (std::isfinite(wert) && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::optional<double> parseDouble(const std::string& text) {
  const std::string_view zahl = ohnePlus(ohneLeerraumRand(text));
  if (zahl.empty()) return std::nullopt;
  double wert = 0.0;
  const auto [ende, fehler] =
      std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert, std::chars_format::general);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return std::nullopt;
  if (!std::isfinite(wert)) return std::nullopt;
  return wert;
}

std::optional<std::int64_t> parseInt64(const std::string& text) {
  std::string_view zahl = text;
  if (zahl.size() >= 2 && zahl[0] == '+' && zahl[1] >= '0' && zahl[1] <= '9') {
    zahl.remove_prefix(1);
  }
  if (zahl.empty()) return std::nullopt;
  std::int64_t wert = 0;
  const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return std::nullopt;
  return wert;
}

}  // namespace orvel
