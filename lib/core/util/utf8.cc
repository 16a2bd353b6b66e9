#include "util/utf8.h"

namespace orvel {

namespace {

constexpr char32_t kErsatzzeichen = 0xFFFD;

bool istFolgebyte(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at `pos`, or 0. Overlong forms, surrogates and
// values above U+10FFFF are not well-formed.
std::size_t sequenzLaenge(std::string_view text, std::size_t pos, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::size_t laenge = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    laenge = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    laenge = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    laenge = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (pos + laenge > text.size()) return 0;
  for (std::size_t i = 1; i < laenge; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!istFolgebyte(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return laenge;
}

}  // namespace

std::vector<Utf8Zeichen> utf8Zerlegen(std::string_view text) {
  std::vector<Utf8Zeichen> zeichen;
  zeichen.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    const std::size_t laenge = sequenzLaenge(text, pos, cp);
    if (laenge == 0) {
      zeichen.push_back({kErsatzzeichen, text.substr(pos, 1), false});
      ++pos;
    } else {
      zeichen.push_back({cp, text.substr(pos, laenge), true});
      pos += laenge;
    }
  }
  return zeichen;
}

std::size_t utf8Laenge(std::string_view text) { return utf8Zerlegen(text).size(); }

}  // namespace orvel
