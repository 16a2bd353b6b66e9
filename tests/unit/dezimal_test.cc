#include "util/dezimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "util/deutsche_zahlen.h"

namespace orvel {
namespace {

TEST(DezimalTest, KuerzesteDezimalSchreibtSoWenigeZiffernWieNoetig) {
  struct Fall {
    double wert;
    const char* text;
  };
  const Fall faelle[] = {
      {2.0, "2.0"},
      {1.5, "1.5"},
      {1.75, "1.75"},
      {19.2, "19.2"},
      {20.0, "20.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2.5 - 1.5, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-3.0, "-3.0"},
      {1e-7, "0.0000001"},
      {1e22, "10000000000000000000000.0"},
      {123456789.125, "123456789.125"},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(kuerzesteDezimal(fall.wert), fall.text);
  }
}

TEST(DezimalTest, ExtremeWerteKommenBitgenauZurueck) {
  const double werte[] = {std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          -0.0,
                          1.0 / 3.0};
  for (double wert : werte) {
    const std::string text = kuerzesteDezimal(wert);
    EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 1) << text;
    const auto gelesen = parseDouble(text);
    ASSERT_TRUE(gelesen.has_value()) << text;
    EXPECT_EQ(std::memcmp(&*gelesen, &wert, sizeof wert), 0) << text;
  }
}

TEST(DezimalTest, ParseDoubleLiestGanzeZahltexte) {
  struct Fall {
    const char* text;
    double wert;
  };
  const Fall faelle[] = {
      {"12", 12.0},        {"12.5", 12.5}, {".5", 0.5},     {"5.", 5.0},
      {"-3", -3.0},        {"+3", 3.0},    {"1e3", 1000.0}, {"19.20", 19.2},
      {" 19.2\t\n", 19.2}, {"1E-2", 0.01}, {"007", 7.0},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(parseDouble(fall.text), fall.wert) << fall.text;
  }
  EXPECT_TRUE(std::signbit(*parseDouble("-0")));
}

TEST(DezimalTest, ParseDoubleLehntAllesAndereAb) {
  const char* const texte[] = {
      "",         "   ",       "12,5",  "abc",    "1.2.3", "NaN", "nan",    "inf",
      "Infinity", "-Infinity", "1e400", "1e-400", "0x10",  "+-3", "++3",    "1 2",
      "12a",      "e3",        ".",     "-",      "+",     "1e",  "\u00A01"};  // a non-breaking
                                                                               // space is not ASCII
                                                                               // white space
  for (const char* text : texte) {
    EXPECT_EQ(parseDouble(text), std::nullopt) << text;
  }
}

TEST(DezimalTest, SatzMitKommaWirdNachDemErsetzenGelesen) {
  std::string satz = "19,20";
  std::replace(satz.begin(), satz.end(), ',', '.');
  EXPECT_EQ(parseDouble(satz), 19.2);
  EXPECT_EQ(kuerzesteDezimalMitKomma(*parseDouble(satz)), "19,2");
}

TEST(DezimalTest, ParseInt64) {
  struct Fall {
    const char* text;
    std::optional<std::int64_t> wert;
  };
  const Fall faelle[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"12345678901234567890", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {" 4", std::nullopt},
      {"4 ", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(parseInt64(fall.text), fall.wert) << fall.text;
  }
}

}  // namespace
}  // namespace orvel
