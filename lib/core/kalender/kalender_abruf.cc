#include "kalender/kalender_abruf.h"

#include <algorithm>
#include <cctype>

#include "util/leerraum.h"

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

// The host of "scheme://user:pass@host:port/path", in lower case.
std::string rechnerVon(std::string_view adresse) {
  const auto anfang = adresse.find("://");
  if (anfang == std::string_view::npos) return {};
  std::string_view rest = adresse.substr(anfang + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  std::string_view rechner;
  if (!rest.empty() && rest.front() == '[') {
    rechner = rest.substr(0, rest.find(']') + 1);
  } else {
    rechner = rest.substr(0, rest.find(':'));
  }
  std::string klein(rechner);
  for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return klein;
}

bool istDieserRechner(const std::string& rechner) {
  if (rechner == "localhost" || rechner == "[::1]") return true;
  // 127.0.0.0/8 written as four decimal parts
  if (rechner.rfind("127.", 0) != 0) return false;
  int teile = 2;
  for (std::size_t i = 4; i < rechner.size(); ++i) {
    if (rechner[i] == '.') {
      ++teile;
    } else if (!std::isdigit(static_cast<unsigned char>(rechner[i]))) {
      return false;
    }
  }
  return teile == 4 && rechner.back() != '.';
}

}  // namespace

std::string KalenderAbruf::adressFehler(std::string_view adresse) {
  adresse = ohneLeerraumRand(adresse);
  if (!abrufAdresse(adresse).empty()) return {};
  if (beginntMit(adresse, "http://")) return kUnverschluesselt;
  return kUngueltig;
}

std::string KalenderAbruf::abrufAdresse(std::string_view adresse) {
  adresse = ohneLeerraumRand(adresse);
  if (beginntMit(adresse, "webcal://")) {
    return "https://" + std::string(adresse.substr(9));
  }
  if (beginntMit(adresse, "webcals://")) {
    return "https://" + std::string(adresse.substr(10));
  }
  if (beginntMit(adresse, "https://")) return std::string(adresse);
  if (beginntMit(adresse, "http://") && istDieserRechner(rechnerVon(adresse))) {
    return std::string(adresse);
  }
  return {};
}

}  // namespace orvel::kalender
