#include "kalender/kalender_leser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace orvel::kalender {

namespace {

bool gleichOhneGross(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string KalenderLeser::ianaFuerWindows(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTabelle = {{
      {"W. Europe Standard Time", "Europe/Berlin"},
      {"Romance Standard Time", "Europe/Paris"},
      {"Central Europe Standard Time", "Europe/Budapest"},
      {"Central European Standard Time", "Europe/Warsaw"},
      {"GMT Standard Time", "Europe/London"},
      {"Greenwich Standard Time", "Atlantic/Reykjavik"},
      {"E. Europe Standard Time", "Europe/Chisinau"},
      {"FLE Standard Time", "Europe/Kiev"},
      {"GTB Standard Time", "Europe/Bucharest"},
      {"Russian Standard Time", "Europe/Moscow"},
      {"Turkey Standard Time", "Europe/Istanbul"},
      {"Israel Standard Time", "Asia/Jerusalem"},
      {"Eastern Standard Time", "America/New_York"},
      {"Central Standard Time", "America/Chicago"},
      {"Mountain Standard Time", "America/Denver"},
      {"Pacific Standard Time", "America/Los_Angeles"},
      {"Tokyo Standard Time", "Asia/Tokyo"},
      {"China Standard Time", "Asia/Shanghai"},
      {"AUS Eastern Standard Time", "Australia/Sydney"},
      {"UTC", "UTC"},
  }};
  for (const auto& [windows, iana] : kTabelle) {
    if (gleichOhneGross(windows, name)) return std::string(iana);
  }
  return {};
}

}  // namespace orvel::kalender
