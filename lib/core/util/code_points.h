#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvel {

// Text fields hand us UTF-8 but count positions in code points, so every offset in the
// formatters is a code-point offset. Decoding never fails: text may come from elsewhere
// without being UTF-8, and a formatter must not throw on a keystroke.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the character that starts at byte `pos` and moves `pos` behind it. Each maximal
// ill-formed subsequence becomes one U+FFFD (the practice Unicode recommends, which ICU
// follows), so a byte that cannot continue a sequence is never swallowed by it.
char32_t decodeUtf8At(std::string_view text, std::size_t& pos);

std::u32string utf8ToU32(std::string_view text);

// Surrogates and values above U+10FFFF are written as U+FFFD.
void appendUtf8(std::string& out, char32_t c);
std::string u32ToUtf8(std::u32string_view text);

// Length in code points.
int utf8Length(std::string_view text);

// Byte offset of the code point with index `codePoints`; the text's size when it is shorter.
std::size_t utf8ByteOffset(std::string_view text, int codePoints);

}  // namespace orvel
