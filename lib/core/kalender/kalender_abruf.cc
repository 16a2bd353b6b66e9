/*
 * Normalizes a calendar address for fetching: it trims surrounding whitespace, turns the webcal
 * schemes into https and returns an empty string for other schemes.
 */
#include "kalender/kalender_abruf.h"

#include <algorithm>
#include <cctype>

namespace orvel::kalender {

namespace {

bool beginntMit(std::string_view text, std::string_view anfang) {
  return text.size() >= anfang.size() &&
         std::equal(anfang.begin(), anfang.end(), text.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values other than EOF, which a UTF-8 byte in a
           // signed char can be, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string KalenderAbruf::abrufAdresse(std::string_view adresse) {
  while (!adresse.empty() && std::isspace(static_cast<unsigned char>(adresse.front()))) {
    adresse.remove_prefix(1);
  }
  while (!adresse.empty() && std::isspace(static_cast<unsigned char>(adresse.back()))) {
    adresse.remove_suffix(1);
  }
  if (beginntMit(adresse, "webcal://")) {
    return "https://" + std::string(adresse.substr(9));
  }
  if (beginntMit(adresse, "webcals://")) {
    return "https://" + std::string(adresse.substr(10));
  }
  if (beginntMit(adresse, "https://") || beginntMit(adresse, "http://")) {
    return std::string(adresse);
  }
  return {};
}

}  // namespace orvel::kalender
