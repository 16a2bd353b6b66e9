#include "util/datum_text.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(DatumTextTest, ConvertDatumZuDateOrdnetZehnZeichenUm) {
  struct Fall {
    const char* text;
    const char* ergebnis;
  };
  // The characters are rearranged, not checked; "ää.öö.üüüß" has ten characters in 18 bytes.
  const Fall faelle[] = {
      {"01.09.2015", "20150901"},
      {"31.02.2020", "20200231"},
      {"ab.cd.efgh", "efghcdab"},
      {"ää.öö.üüüß", "üüüßööää"},
      // A cut-off sequence counts as one character, as the text field counts it, and its
      // bytes move along unchanged.
      {"01.09.20\xE2\x82"
       "5",
       "20\xE2\x82"
       "50901"},
      {"01.09.2\xE2\x82"
       "5",
       ""},
      {"1.9.2015", ""},
      {"01.09.20151", ""},
      {"", ""},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(convertDatumZuDate(fall.text), fall.ergebnis) << fall.text;
  }
}

TEST(DatumTextTest, IsValidDateVerlangtEinenWirklichenTag) {
  struct Fall {
    const char* text;
    bool gueltig;
  };
  const Fall faelle[] = {
      {"20150901", true},  {"20240229", true},   {"20000229", true},  {"20241231", true},
      {"00000229", true},  {"20230229", false},  {"19000229", false}, {"20240431", false},
      {"20200231", false}, {"20241301", false},  {"20240001", false}, {"20240100", false},
      {"2015091", false},  {"201509011", false}, {"2015O901", false}, {"+2015090", false},
      {" 2015090", false}, {"2015-9-1", false},  {"", false},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(isValidDate(fall.text), fall.gueltig) << fall.text;
  }
}

TEST(DatumTextTest, ToOriginalFormatStringPolstertMitNullen) {
  EXPECT_EQ(toOriginalFormatString(2015, 9, 1), "20150901");
  EXPECT_EQ(toOriginalFormatString(2024, 12, 31), "20241231");
  EXPECT_EQ(toOriginalFormatString(1, 1, 1), "00010101");
  EXPECT_EQ(toOriginalFormatString(-5, 1, 2), "-00050102");
}

TEST(DatumTextTest, DatumTextZuZahlIstDieGespeicherteForm) {
  EXPECT_EQ(datumTextZuZahl("01.09.2015"), 20150901);
  EXPECT_EQ(datumTextZuZahl("31.12.1999"), 19991231);
  EXPECT_EQ(datumTextZuZahl("31.02.2020"), 20200231);
  // A qualification date typed without leading zeros is stored as null.
  EXPECT_EQ(datumTextZuZahl("1.3.2024"), std::nullopt);
  EXPECT_EQ(datumTextZuZahl(""), std::nullopt);
  EXPECT_EQ(datumTextZuZahl("ab.cd.efgh"), std::nullopt);
  EXPECT_EQ(datumTextZuZahl("01.09.20 5"), std::nullopt);
}

TEST(DatumTextTest, DatumsfeldPrueftLaengeUndKalender) {
  struct Fall {
    const char* text;
    bool gueltig;
  };
  const Fall faelle[] = {
      {"", true},
      {"01.09.2015", true},
      {"29.02.2024", true},
      {"01.01.1000", true},
      {"29.02.2023", false},
      {"31.04.2024", false},
      {"31.02.2020", false},
      {"00.01.2024", false},
      {"1.9.2015", false},
      {"01.09.20155", false},
      {" 01.09.2015", false},
      {"tt.mm.jjjj", false},
      {"ää.öö.üüüü", false},
      // Stored as 9990101, which has no eight digits and would read back as no date.
      {"01.01.0999", false},
      // The separators are not looked at; the date itself is stored correctly.
      {"01-09-2015", true},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(istGueltigesDatumsfeld(fall.text), fall.gueltig) << fall.text;
  }
}

}  // namespace
}  // namespace orvel
