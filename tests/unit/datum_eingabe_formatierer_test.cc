/*
 * Checks the input mask of the date field and the conversion of stored dates into dotted text. For
 * an edit, test::Edit works out what the plain text field would hold, and formatEditUpdate
 * receives the old and the new value and returns the one to show. Text and selection are compared
 * together, so a wrong cursor fails as surely as a wrong digit. The expected texts follow the
 * pattern of two digits, two digits and four digits with dots between, which limits the field to
 * eight digits.
 */
#include "widgets/datum_eingabe_formatierer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "text_edit.h"

namespace orvel {
namespace {

using test::backspace;
using test::deleteForward;
using test::Edit;
using test::field;
using test::selected;
using test::type;

// before serves twice: the edit is applied to it, and the formatter gets it as the old value.
struct EditCase {
  TextEditingValue before;
  Edit edit;
  TextEditingValue shown;
};

void expectEdits(const std::vector<EditCase>& cases) {
  const MuskeyFormatter formatter = MuskeyFormatter::datumMaske();
  for (const EditCase& c : cases) {
    // All cases run through one loop, so the trace is what tells a failing one apart.
    SCOPED_TRACE(testing::PrintToString(c.before) + " " + testing::PrintToString(c.edit));
    EXPECT_EQ(formatter.formatEditUpdate(c.before, c.edit.applyTo(c.before)), c.shown);
  }
}

TEST(MuskeyFormatterTest, TypingDigitsAtTheEndPutsTheDotsInBehindTheCursor) {
  const MuskeyFormatter formatter = MuskeyFormatter::datumMaske();
  struct Sequence {
    std::vector<std::string> keys;
    std::vector<std::string> shown;
  };
  // A dot appears only together with the digit behind it: 12 stays "12", and the next 0 makes
  // "12.0". Typing the dots by hand has to lead to the same final text.
  const std::vector<Sequence> sequences = {
      {{"1", "2", "0", "5", "2", "0", "2", "4"},
       {"1", "12", "12.0", "12.05", "12.05.2", "12.05.20", "12.05.202", "12.05.2024"}},
      {{"1", "2", ".", "0", "5", ".", "2", "0", "2", "4"},
       {"1", "12", "12.", "12.0", "12.05", "12.05.", "12.05.2", "12.05.20", "12.05.202",
        "12.05.2024"}},
  };
  for (const Sequence& sequence : sequences) {
    TextEditingValue value = field("");
    for (std::size_t i = 0; i < sequence.keys.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i) + " of " + sequence.shown.back());
      // Each result is the old value for the next key, as in a real field.
      value = formatter.formatEditUpdate(value, test::typed(value, sequence.keys[i]));
      EXPECT_EQ(value, field(sequence.shown[i]));
    }
  }
}

TEST(MuskeyFormatterTest, RefusedEditsKeepTextAndCursor) {
  struct Refusal {
    TextEditingValue before;
    Edit edit;
  };
  // A refused edit gives back the old value whole. Nine digits pasted into an empty field are not
  // cut to eight but rejected together.
  const std::vector<Refusal> refusals = {
      // A ninth digit, wherever it is typed.
      {field("12.05.2024", 10), type("9")},
      {field("12.05.2024", 3), type("9")},
      {field("12.05.2024", 0), type("9")},
      {field("", 0), type("123456789")},
      // Letters and other characters that are neither digits nor separators.
      {field("12", 2), type("a")},
      {field("", 0), type("a")},
      {field("12.0", 1), type("x")},
      {field("12", 2), type("ä")},
      {field("1", 1), type("２")},  // a full-width digit is not [0-9]
      // A separator at the end that is not the mask's separator at that place.
      {field("12", 2), type("-")},
      {field("12", 2), type("/")},
      {field("1", 1), type(".")},
      {field("", 0), type(".")},
      {field("12.", 3), type(".")},
      {field("12.0", 4), type(".")},
      {field("12.05.2024", 10), type(".")},
  };
  const MuskeyFormatter formatter = MuskeyFormatter::datumMaske();
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(testing::PrintToString(r.before) + " " + testing::PrintToString(r.edit));
    EXPECT_EQ(formatter.formatEditUpdate(r.before, r.edit.applyTo(r.before)), r.before);
  }
}

TEST(MuskeyFormatterTest, SeparatorsTypedDeletedOrPasted) {
  // The cursor is placed by the digits in front of it. Backspace at 4 in "12.05" removes the 0 and
  // leaves 125, shown as "12.5"; two digits precede the cursor, so it stands at 2, before the dot.
  // Pasted digits keep their order whatever they mean, so 2024-05-12 becomes "20.24.0512".
  expectEdits({
      // After 12 the dot may be typed; it then stays.
      {field("12", 2), type("."), field("12.", 3)},
      {field("12.", 3), type("0"), field("12.0", 4)},
      {field("12.05", 5), type("."), field("12.05.", 6)},
      // A separator typed inside the text steps over the separator there.
      {field("12.05", 2), type("."), field("12.05", 3)},
      {field("12.05", 2), type("/"), field("12.05", 3)},
      // Pasting: every separator is replaced by the mask's own; no date check is made.
      {field(""), type("12/05/2024"), field("12.05.2024", 10)},
      {field(""), type("12052024"), field("12.05.2024", 10)},
      {field(""), type("2024-05-12"), field("20.24.0512", 10)},
      {field("12", 0), type("3 4"), field("34.12", 2)},
      // Backspace behind a dot and Delete in front of it only move past it.
      {field("12.05", 3), backspace(), field("12.05", 2)},
      {field("12.05", 2), deleteForward(), field("12.05", 2)},
      // Removing the digit behind a dot removes the dot as well.
      {field("12.3", 4), backspace(), field("12", 2)},
      {field("12.05", 4), backspace(), field("12.5", 2)},
      {field("1", 1), backspace(), field("", 0)},
      {field("1", 0), deleteForward(), field("", 0)},
  });
}

TEST(MuskeyFormatterTest, DigitsInsideTheTextShiftTheRestAndTheCursorFollowsTheDigit) {
  // The digits are taken out, changed and laid into the mask again. Typing 9 at 3 in "12.05.202"
  // gives 12905202, shown as "12.90.5202", with the cursor at 4 right behind the 9.
  expectEdits({
      {field("12.05.202", 3), type("9"), field("12.90.5202", 4)},
      {field("12.05.202", 0), type("3"), field("31.20.5202", 1)},
      {field("12.05.2024", 2), backspace(), field("10.52.024", 1)},
      {field("12.05.2024", 3), deleteForward(), field("12.52.024", 2)},
  });
}

TEST(MuskeyFormatterTest, ASelectionIsReplacedByWhatIsTyped) {
  // The direction of the selection makes no difference. A separator typed over the first two
  // digits still deletes them: 052024 remains and is shown as "05.20.24". The refused paste would
  // make 8 - 2 + 3 = 9 digits.
  expectEdits({
      {selected("12.05.2024", 0, 10), type("3"), field("3", 1)},
      {selected("12.05.2024", 10, 0), type("3"), field("3", 1)},
      {selected("12.05.2024", 0, 10), backspace(), field("", 0)},
      {selected("12.05.2024", 3, 5), type("11"), field("12.11.2024", 5)},
      {selected("12.05.2024", 0, 2), type("."), field("05.20.24", 0)},
      // A paste that would not fit leaves selection and text as they were.
      {selected("12.05.2024", 0, 2), type("123"), selected("12.05.2024", 0, 2)},
  });
}

TEST(MuskeyFormatterTest, ACursorOutsideTheTextIsNotPassedOn) {
  // An old cursor beyond the text must not carry over into the shown value.
  const MuskeyFormatter formatter = MuskeyFormatter::datumMaske();
  // The old cursor 9 lies beyond five characters, and the result ends at 5, the length of the
  // shown text. In the next check the new cursor 7 is limited in the same way to 4.
  EXPECT_EQ(formatter.formatEditUpdate(field("12.05", 9), field("12..05", 3)), field("12.05", 5));
  EXPECT_EQ(formatter.formatEditUpdate(field("12", 2), field("123", 7)), field("12.3", 4));
}

TEST(MuskeyFormatterTest, DateMaskIsConfiguredWithoutOverflow) {
  const MuskeyFormatter formatter = MuskeyFormatter::datumMaske();
  EXPECT_FALSE(formatter.overflow().allowed);
  EXPECT_EQ(formatter.overflow().characterPattern, "[0-9]");
  // The pattern is the one the date mask uses, so allowing overflow is what the constructor
  // refuses.
  EXPECT_THROW(MuskeyFormatter(OverflowBehavior{true, "[0-9]"}), std::invalid_argument);
}

TEST(MuskeyFormatterTest, DefaultWildcardsTakeAsciiDigitsAndLetters) {
  const auto wildcards = Defaults::wildcardDefaultSet();
  ASSERT_EQ(wildcards.size(), 2u);
  const auto digit = wildcards.at(U'#');
  const auto letter = wildcards.at(U'@');
  EXPECT_TRUE(digit(U'0') && digit(U'9'));
  // In ASCII, '/' comes directly before '0' and '[' directly after 'Z', so these two test the
  // edges of the ranges; the full-width digit and ä show that other Unicode digits and letters
  // stay out.
  EXPECT_FALSE(digit(U'a') || digit(U'/') || digit(U'２'));
  EXPECT_TRUE(letter(U'a') && letter(U'Z'));
  EXPECT_FALSE(letter(U'1') || letter(U'ä') || letter(U'['));
}

TEST(ConvertRawDateZumDatumMitPunktTest, EightDigitsBecomeDayMonthYear) {
  struct Case {
    std::optional<std::int64_t> value;
    std::string shown;
  };
  // Only values with exactly eight digits give a text. -1234567 fills eight characters with its
  // sign but has seven digits, so length alone may not decide.
  const std::vector<Case> cases = {
      {20240512, "12.05.2024"}, {19991231, "31.12.1999"}, {2024051, ""},
      {202405120, ""},          {-1234567, ""},           {std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convertRawDateZumDatumMitPunkt(c.value), c.shown) << c.value.value_or(0);
  }
  EXPECT_EQ(convertRawDateZumDatumMitPunkt("20240512"), "12.05.2024");
  // Eight characters again, but not eight digits.
  EXPECT_EQ(convertRawDateZumDatumMitPunkt("2024-5-1"), "");
}

}  // namespace
}  // namespace orvel
