#include "util/code_points.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvel {
namespace {

TEST(CodePointsTest, DecodesWellFormedTextAndReplacesEachIllFormedPart) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const std::vector<Case> cases = {
      {"", U""},
      {"12.05", U"12.05"},
      {"ä€😀", U"ä€😀"},
      {"\xC3", U"\uFFFD"},      // cut off
      {"\xE2\x82", U"\uFFFD"},  // cut off after two of three bytes
      {"\xE2\x82"
       "1",
       U"\uFFFD"
       "1"},                                              // the digit is kept
      {"\x80\xBF", U"\uFFFD\uFFFD"},                      // stray continuation bytes
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF"
       "a",
       U"\uFFFD"
       "a"},
  };
  for (const Case& c : cases) {
    const std::u32string decoded = utf8ToU32(c.bytes);
    EXPECT_EQ(decoded, c.decoded) << testing::PrintToString(c.bytes);
    EXPECT_EQ(utf8Length(c.bytes), static_cast<int>(c.decoded.size()));
  }
}

TEST(CodePointsTest, SplitKeepsTheBytesOfEachCharacterAndMarksIllFormedParts) {
  const std::string text =
      "a\xE2\x82"
      "b\uFFFD\xF0\x9F\x98";
  const std::vector<CodePoint> parts = splitUtf8(text);
  ASSERT_EQ(parts.size(), 5u);
  const std::vector<std::string> bytes = {"a", "\xE2\x82", "b", "\uFFFD", "\xF0\x9F\x98"};
  const std::vector<bool> wellFormed = {true, false, true, true, false};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(std::string(parts[i].bytes), bytes[i]) << i;
    EXPECT_EQ(parts[i].wellFormed, wellFormed[i]) << i;
  }
  // A replacement character that was really written is text like any other.
  EXPECT_EQ(parts[3].value, kReplacementCharacter);
  EXPECT_TRUE(isWellFormedUtf8("ä\uFFFD😀"));
  EXPECT_FALSE(isWellFormedUtf8("ok\xC3"));
}

TEST(CodePointsTest, EncodesCodePointsAndReplacesWhatIsNoCharacter) {
  EXPECT_EQ(u32ToUtf8(U"a€😀"), "a€😀");
  EXPECT_EQ(u32ToUtf8(std::u32string{0xD800, 0x110000}), "\uFFFD\uFFFD");
}

TEST(CodePointsTest, ByteOffsetOfACodePoint) {
  const std::string text =
      "aä€\xFF"
      "b";
  const std::vector<std::size_t> offsets = {0, 1, 3, 6, 7, 8, 8};
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_EQ(utf8ByteOffset(text, static_cast<int>(i)), offsets[i]) << i;
  }
}

}  // namespace
}  // namespace orvel
