#include "util/code_points.h"

namespace orvel {

namespace {

char32_t decodeSequence(std::string_view text, std::size_t& pos, bool& wellFormed) {
  wellFormed = false;
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    wellFormed = true;
    return lead;
  }

  int following = 0;
  char32_t value = 0;
  // The first continuation byte has a narrower range for some leads: that is what rules
  // out overlong forms, surrogates and values beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;
  }

  for (int i = 0; i < following; ++i) {
    if (pos >= text.size()) return kReplacementCharacter;
    const auto byte = static_cast<unsigned char>(text[pos]);
    // A byte that does not continue the sequence starts the next character.
    if (byte < low || byte > high) return kReplacementCharacter;
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (byte & 0x3F);
    ++pos;
  }
  wellFormed = true;
  return value;
}

}  // namespace

CodePoint nextCodePoint(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  CodePoint result;
  result.value = decodeSequence(text, pos, result.wellFormed);
  result.bytes = text.substr(start, pos - start);
  return result;
}

std::vector<CodePoint> splitUtf8(std::string_view text) {
  std::vector<CodePoint> result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) result.push_back(nextCodePoint(text, pos));
  return result;
}

bool isWellFormedUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!nextCodePoint(text, pos).wellFormed) return false;
  }
  return true;
}

std::u32string utf8ToU32(std::string_view text) {
  std::u32string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) result.push_back(decodeUtf8At(text, pos));
  return result;
}

void appendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string u32ToUtf8(std::u32string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char32_t c : text) appendUtf8(result, c);
  return result;
}

int utf8Length(std::string_view text) {
  int count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    decodeUtf8At(text, pos);
    ++count;
  }
  return count;
}

std::size_t utf8ByteOffset(std::string_view text, int codePoints) {
  std::size_t pos = 0;
  for (int i = 0; i < codePoints && pos < text.size(); ++i) decodeUtf8At(text, pos);
  return pos;
}

}  // namespace orvel
