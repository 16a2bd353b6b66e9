/*
 * Checks the input mask from the outside in: first PatternInputFormatter as a whole, then the
 * matcher that chooses a pattern, the detector that decides which pattern characters stand for
 * digits, and the engine that writes the text and places the cursor. Most tests are tables of
 * cases. The formatter cases apply an edit to a field value and compare the complete value shown,
 * cursor included. The lower classes work on raw characters and on mask slots, which the matcher
 * must have built for a pattern before anyone asks for them.
 */
#include "pattern_input_formatter/pattern_input_formatter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "pattern_input_formatter/formatter_engine.h"
#include "pattern_input_formatter/pattern_detector.h"
#include "pattern_input_formatter/pattern_matcher.h"
#include "text_edit.h"

namespace orvel {
namespace {

using test::backspace;
using test::deleteForward;
using test::Edit;
using test::field;
using test::selected;
using test::type;

// Each case carries its own starting value, so the rows do not depend on each other. A longer
// typing sequence is written as rows whose before repeats the previous shown.
struct EditCase {
  TextEditingValue before;
  Edit edit;
  TextEditingValue shown;
};

void expectEdits(const PatternInputFormatter& formatter, const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before) + " " + testing::PrintToString(c.edit));
    // applyTo gives the value the text field would have without a mask; the formatter receives it
    // together with the old one and returns what is really shown.
    EXPECT_EQ(formatter.formatEditUpdate(c.before, c.edit.applyTo(c.before)), c.shown);
  }
}

TEST(PatternInputFormatterTest, TypingFillsTheFactorPatternBehindTheCursor) {
  const PatternInputFormatter formatter({"#,##"});
  // A 7 typed at offset 2 of "1,50" gives the digits 1750. The three placeholders take 175, shown
  // as "1,75", with the cursor behind the 7 at 3. Typed at offset 0 it gives 7150 and "7,15"; the
  // cursor behind the 7 would be 1 and steps over the comma to 2.
  expectEdits(formatter, {
                             {field(""), type("1"), field("1,##", 2)},
                             {field("1,##", 2), type("5"), field("1,5#", 3)},
                             {field("1,5#", 3), type("0"), field("1,50", 4)},
                             // Full: a digit at the end falls off, one inside pushes the last
                             // digit out.
                             {field("1,50", 4), type("9"), field("1,50", 4)},
                             {field("1,50", 2), type("7"), field("1,75", 3)},
                             {field("1,50", 0), type("7"), field("7,15", 2)},
                             // Letters and separators add nothing.
                             {field("1,5#", 3), type(","), field("1,5#", 3)},
                             {field("1,50", 4), type("a"), field("1,50", 4)},
                             {field("1,5#", 3), type("ä"), field("1,5#", 3)},
                             {field(""), type("2.5"), field("2,5#", 3)},
                             {field(""), type("1 234"), field("1,23", 4)},
                         });
}

TEST(PatternInputFormatterTest, InputThatNoPatternAcceptsIsRefused) {
  const PatternInputFormatter formatter({"#,##"});
  // The wrong letter always falls on one of the three placeholders: "a" behind "1,5#" gives 15a,
  // and the third place wants a digit. The old value comes back whole, with its cursor.
  for (const TextEditingValue& before : {field(""), field("1,5#", 3), field("1,5#", 0)}) {
    for (const Edit& edit : {type("a"), type("x,5"), type("Z5")}) {
      SCOPED_TRACE(testing::PrintToString(before) + " " + testing::PrintToString(edit));
      EXPECT_EQ(formatter.formatEditUpdate(before, edit.applyTo(before)), before);
    }
  }
}

TEST(PatternInputFormatterTest, DeletingAroundTheSeparator) {
  const PatternInputFormatter formatter({"#,##"});
  // Merely formatting again would restore the comma, as the Delete case below shows, and Backspace
  // would be stuck there. Taking the 1 along leaves 50, shown as "5,0#". The € takes three bytes
  // in UTF-8 but counts as one position.
  expectEdits(formatter, {
                             // Backspace on the comma takes the digit in front of it along.
                             {field("1,50", 2), backspace(), field("5,0#", 2)},
                             {field("1€50", 2), backspace(), field("5,0#", 2)},
                             {field("1,50", 4), backspace(), field("1,5#", 3)},
                             {field("1,5#", 3), backspace(), field("1,##", 2)},
                             {field("1,##", 2), backspace(), field("", 0)},
                             {field("1", 1), backspace(), field("", 0)},
                             {selected("1,50", 0, 4), backspace(), field("", 0)},
                             // No letter or digit left: nothing is shown.
                             {field(""), type(","), field("", 0)},
                             {field(""), type(",#,"), field("", 0)},
                             // Delete on the first digit: nothing precedes the cursor, which
                             // therefore goes to the end.
                             {field("1,5#", 0), deleteForward(), field("5,##", 4)},
                             // Delete on the comma: the comma comes back, the cursor steps over.
                             {field("1,50", 1), deleteForward(), field("1,50", 2)},
                         });
}

TEST(PatternInputFormatterTest, ASeparatorDeletionThatIsNoneIsIgnored) {
  // Looks like Backspace on the comma but leaves fewer digits than stood before it.
  const PatternInputFormatter formatter({"#,##"});
  // The text shrinks from 4 to 3 characters and the cursor goes from 3 to 2, just as after
  // Backspace. But two digits stood before the comma and the new text has none, so there is no
  // digit to take along and the field becomes empty.
  EXPECT_EQ(formatter.formatEditUpdate(field("12,3", 3), field(",,,", 2)), field("", 0));
}

TEST(PatternInputFormatterTest, TheBestOfSeveralPatternsIsTaken) {
  const PatternInputFormatter formatter({"AA-###", "###-##"});
  // The first character decides: a digit fits only the second pattern, a letter only the first.
  // Later input can be refused by both: in "1a" the second place of "###-##" wants a digit, and
  // "AA-###" already fails at the 1.
  expectEdits(formatter, {
                             {field(""), type("1"), field("1##-##", 1)},
                             {field(""), type("a"), field("A#-###", 1)},
                             {field("A#-###", 1), type("b"), field("AB-###", 3)},
                             {field("AB-###", 3), type("7"), field("AB-7##", 4)},
                             {field("AB-7##", 4), type("x"), field("AB-7##", 4)},
                             {field("1##-##", 1), type("a"), field("1##-##", 1)},
                         });
}

TEST(PatternMatcherTest, FindBestMatchOrdersTheAcceptedPatterns) {
  struct Case {
    std::vector<std::string> patterns;
    std::u32string raw;
    std::optional<std::string> best;
  };
  // At equal fit "###-###" wins with six placeholders against four, and "##--##" with six
  // characters against five. For the single character "1" the date pattern loses despite its eight
  // placeholders against six; with "12" the same count makes it win. Empty input is accepted.
  const std::vector<Case> cases = {
      {{"AA-###", "###-##"}, U"1", "###-##"},
      {{"AA-###", "###-##"}, U"a", "AA-###"},
      {{"AA-###", "###-##"}, U"-", std::nullopt},
      {{"#,##"}, U"a", std::nullopt},
      {{"#,##"}, U"", "#,##"},
      // Surplus input beyond the placeholders is not examined.
      {{"#,##"}, U"123abc", "#,##"},
      // More placeholders win, then the longer pattern, then the caller's order.
      {{"##-##", "###-###"}, U"12", "###-###"},
      {{"##-##", "##--##"}, U"12", "##--##"},
      {{"##/##", "##-##"}, U"12", "##/##"},
      {{"##-##", "##/##"}, U"12", "##-##"},
      // One typed character: a pattern opening with two letters goes last.
      {{"dd/MM/yyyy", "##/##/##"}, U"1", "##/##/##"},
      {{"dd/MM/yyyy", "##/##/##"}, U"12", "dd/MM/yyyy"},
  };
  for (const Case& c : cases) {
    PatternMatcher matcher;
    // findBestMatch reads the cached structures, so every candidate is built first. The fresh
    // matcher keeps patterns of earlier cases out.
    for (const std::string& pattern : c.patterns) matcher.buildAndCacheMaskStructure(pattern);
    SCOPED_TRACE(c.patterns.front() + " / " + c.patterns.back());
    EXPECT_EQ(matcher.findBestMatch(c.patterns, c.raw), c.best);
  }
}

TEST(PatternMatcherTest, MaskStructureNumbersThePlaceholders) {
  PatternMatcher matcher;
  matcher.buildAndCacheMaskStructure("#,##");
  // Each slot holds the pattern character, whether it is a placeholder, and its number among the
  // placeholders. The comma has -1 and uses up no number, so the slot behind it takes the second
  // raw character, number 1.
  const std::vector<MaskSlot> expected = {
      {U'#', true, 0}, {U',', false, -1}, {U'#', true, 1}, {U'#', true, 2}};
  EXPECT_EQ(matcher.getMaskStructure("#,##"), expected);
  // Asking does not build: a pattern that was never cached throws.
  EXPECT_THROW(matcher.getMaskStructure("##"), std::out_of_range);
}

TEST(PatternMatcherTest, AMismatchAfterManyPlaceholdersStillRefuses) {
  // Eleven digits matched before the letter: the score is positive, the input still wrong.
  const std::string pattern = "############";
  PatternMatcher matcher;
  matcher.buildAndCacheMaskStructure(pattern);
  // Eleven digits for twelve places match, since open places are allowed. With the letter the
  // input has exactly twelve characters, so the a falls on the last placeholder and is examined,
  // unlike the surplus in "123abc".
  EXPECT_TRUE(matcher.canInputMatchPattern(U"12345678901", pattern));
  EXPECT_FALSE(matcher.canInputMatchPattern(U"12345678901a", pattern));
  EXPECT_EQ(matcher.findBestMatch({pattern}, U"12345678901a"), std::nullopt);
}

TEST(PatternDetectorTest, DateAndTimeLettersExpectDigitsOnlyInDateOrTimePatterns) {
  struct Case {
    char32_t character;
    std::u32string pattern;
    bool digit;
  };
  // The answer depends on the whole pattern, not on the letter alone: d expects a digit in
  // "dd/MM/yyyy" but not in "dd.MM.yyyy", nor as part of the word in "##,## Std.".
  const std::vector<Case> cases = {
      {U'#', U"#,##", true},        {U'A', U"AA-###", false},     {U'd', U"dd.MM.yyyy", false},
      {U'M', U"dd.MM.yyyy", false}, {U'd', U"dd/MM/yyyy", true},  {U'y', U"dd/MM/yyyy", true},
      {U'H', U"HH:mm", true},       {U's', U"mm:ss", true},       {U'S', U"##,## Std.", false},
      {U't', U"##,## Std.", false}, {U'd', U"##,## Std.", false}, {U'A', U"A-dd", false},
  };
  for (const Case& c : cases) {
    // Narrowing to char loses nothing here, because the characters and patterns in the table are
    // all ASCII.
    EXPECT_EQ(PatternDetector::expectsDigit(c.character, c.pattern), c.digit)
        << static_cast<char>(c.character) << " in "
        << std::string(c.pattern.begin(), c.pattern.end());
  }
}

TEST(FormatterEngineTest, CursorSkipsSeparatorsRightBehindIt) {
  PatternMatcher matcher;
  matcher.buildAndCacheMaskStructure("#--#");
  matcher.buildAndCacheMaskStructure("(###)");
  const FormatterEngine engine;
  struct Case {
    std::string pattern;
    std::u32string raw;
    int cursorCount;
    std::string text;
    int cursor;
  };
  // With "12" and a count of 1 the cursor would stand at 1 behind the first digit and skips both
  // dashes to 3. A count of 0 puts it at the end, 4. In "(123)" it steps from 4 over the closing
  // bracket to 5. Empty input gives empty text, not a bare mask.
  const std::vector<Case> cases = {
      {"#--#", U"12", 1, "1--2", 3},    {"#--#", U"1", 1, "1--#", 3},
      {"#--#", U"12", 2, "1--2", 4},    {"#--#", U"12", 0, "1--2", 4},
      {"(###)", U"", 0, "", 0},         {"(###)", U"12", 1, "(12#)", 2},
      {"(###)", U"123", 3, "(123)", 5},
  };
  for (const Case& c : cases) {
    const FormattedResult result =
        engine.buildFormattedString(c.raw, matcher.getMaskStructure(c.pattern), c.cursorCount);
    EXPECT_EQ(result.text, c.text) << c.pattern;
    EXPECT_EQ(result.cursorPosition, c.cursor) << c.pattern << " " << c.text;
  }
}

TEST(FormatterEngineTest, LettersAreWrittenInTheConfiguredCase) {
  PatternMatcher matcher;
  matcher.buildAndCacheMaskStructure("AA-###");
  const auto& slots = matcher.getMaskStructure("AA-###");
  // By default letters become upper case and open places show #. The second engine fills them with
  // _ instead, so the # of the pattern is only a placeholder mark and is not copied.
  EXPECT_EQ(FormatterEngine().buildFormattedString(U"ab1", slots, 3).text, "AB-1##");
  EXPECT_EQ(FormatterEngine(U'_', LetterCase::asTyped).buildFormattedString(U"ab1", slots, 3).text,
            "ab-1__");
}

TEST(FormatterEngineTest, CursorCountsLettersAndDigitsBeforeIt) {
  struct Case {
    TextEditingValue value;
    int count;
  };
  // The comma, the # and the € are passed over: in "a€b-1" four positions hold a and b, so 2. A
  // cursor beyond the end counts the whole text, and an offset of -1 counts as nothing before it.
  const std::vector<Case> cases = {
      {field("1,5#", 3), 2},
      {field("1,5#", 0), 0},
      {field("a€b-1", 4), 2},
      {field("1,5#", 9), 2},
      {TextEditingValue{"12", -1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatterEngine::calculateCursorInAlphanumeric(c.value), c.count)
        << testing::PrintToString(c.value);
  }
}

}  // namespace
}  // namespace orvel
