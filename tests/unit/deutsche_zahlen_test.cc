#include "util/deutsche_zahlen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvel {
namespace {

TEST(DeutscheZahlenTest, RundetWieEineTabellenkalkulationUndSchreibtDeutsch) {
  struct Fall {
    double wert;
    int stellen;
    std::int64_t gerundet;
    const char* text;
    const char* ohneNullen;
  };
  const Fall faelle[] = {
      // Half away from zero, after cutting to 15 significant digits: these are all stored a
      // little below the half.
      {1.005, 2, 101, "1,01", "1,01"},
      {2.675, 2, 268, "2,68", "2,68"},
      {18.5175, 2, 1852, "18,52", "18,52"},
      {0.125, 2, 13, "0,13", "0,13"},
      {35.175, 2, 3518, "35,18", "35,18"},
      {-1.005, 2, -101, "-1,01", "-1,01"},
      {-2.5, 0, -3, "-3", "-3"},
      {0.1 + 0.2, 2, 30, "0,30", "0,3"},
      // Zero, and what rounds to it, has no sign.
      {0.0, 2, 0, "0,00", "0"},
      {-0.0, 2, 0, "0,00", "0"},
      {-0.004, 2, 0, "0,00", "0"},
      // Thousands.
      {999.995, 2, 100000, "1.000,00", "1.000"},
      {1234567.891, 2, 123456789, "1.234.567,89", "1.234.567,89"},
      {-1250.5, 2, -125050, "-1.250,50", "-1.250,5"},
      {300, 2, 30000, "300,00", "300"},
      {20.48, 1, 205, "20,5", "20,5"},
      {9.4, 1, 94, "9,4", "9,4"},
      {17, 0, 17, "17", "17"},
      {1e-20, 2, 0, "0,00", "0"},
      {std::nan(""), 2, 0, "0,00", "0"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.wert << " mit " << f.stellen);
    EXPECT_EQ(gerundet(f.wert, f.stellen), f.gerundet);
    EXPECT_EQ(deutscheZahl(f.wert, f.stellen), f.text);
    EXPECT_EQ(deutscheZahlOhneNullen(f.wert, f.stellen), f.ohneNullen);
  }
}

TEST(DeutscheZahlenTest, EuroAusCent) {
  struct Fall {
    std::int64_t cent;
    const char* text;
  };
  const Fall faelle[] = {
      {0, "0,00\u00a0€"},
      {5, "0,05\u00a0€"},
      {-5, "-0,05\u00a0€"},
      {13603, "136,03\u00a0€"},
      {123456789, "1.234.567,89\u00a0€"},
      {-100000, "-1.000,00\u00a0€"},
      {std::numeric_limits<std::int64_t>::min(), "-92.233.720.368.547.758,07\u00a0€"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(euroText(f.cent), f.text) << f.cent;
}

TEST(DeutscheZahlenTest, KuerzesteDezimalMitKommaOhneTausenderpunkte) {
  EXPECT_EQ(kuerzesteDezimalMitKomma(19.2), "19,2");
  EXPECT_EQ(kuerzesteDezimalMitKomma(20.0), "20,0");
  EXPECT_EQ(kuerzesteDezimalMitKomma(3.0 - 1.5), "1,5");
  EXPECT_EQ(kuerzesteDezimalMitKomma(1234.5), "1234,5");
}

}  // namespace
}  // namespace orvel
