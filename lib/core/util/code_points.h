#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// The one UTF-8 decoder of the program. Text fields hand us UTF-8 but count positions in
// code points, so every offset in the formatters and every length in the field checks is a
// code-point count. Decoding never fails: text may come from elsewhere without being UTF-8,
// and a formatter must not throw on a keystroke. Each maximal ill-formed subsequence becomes
// one U+FFFD (the practice Unicode recommends, which ICU follows too), so a byte that cannot
// continue a sequence is never swallowed by it and every caller counts the same characters.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character of a UTF-8 text: its code point and the bytes it occupies in the text.
// An ill-formed part has `wellFormed` false and U+FFFD as its value, which tells it apart
// from a U+FFFD that was really written.
struct CodePoint {
  char32_t value = 0;
  std::string_view bytes;
  bool wellFormed = true;
};

// Decodes the character that starts at byte `pos` and moves `pos` behind it.
CodePoint nextCodePoint(std::string_view text, std::size_t& pos);
inline char32_t decodeUtf8At(std::string_view text, std::size_t& pos) {
  return nextCodePoint(text, pos).value;
}

std::vector<CodePoint> splitUtf8(std::string_view text);
bool isWellFormedUtf8(std::string_view text);

std::u32string utf8ToU32(std::string_view text);

// Surrogates and values above U+10FFFF are written as U+FFFD.
void appendUtf8(std::string& out, char32_t c);
std::string u32ToUtf8(std::u32string_view text);

// Length in code points.
int utf8Length(std::string_view text);

// Byte offset of the code point with index `codePoints`; the text's size when it is shorter.
std::size_t utf8ByteOffset(std::string_view text, int codePoints);

}  // namespace orvel
