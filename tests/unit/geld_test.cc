#include "util/geld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace orvel {
namespace {

TEST(Geld, AusEuroRundetWieDieAbrechnung) {
  struct Fall {
    double euro;
    std::int64_t cent;
  };
  const Fall faelle[] = {
      // Stored a little below the half: the spreadsheet's 15 digits see the half and round up,
      // where the double times 100 would round down.
      {35.175, 3518},
      {16.415, 1642},
      {1.005, 101},
      {2.675, 268},
      {0.125, 13},
      // Half away from zero on both sides.
      {-1.005, -101},
      {-0.125, -13},
      {999.995, 100000},
      {0.1 + 0.2, 30},
      {-0.004, 0},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Geld::ausEuro(f.euro).cent(), f.cent) << f.euro;
}

TEST(Geld, EingabeGelesenUndGezeigt) {
  struct Fall {
    const char* text;
    std::optional<std::int64_t> cent;
  };
  const Fall faelle[] = {
      {"1.234,50", 123450},
      {"1234,5 €", 123450},
      {"2.000,00\u00a0€", 200000},
      {" 3.500 ", 350000},
      {"0", 0},
      {"1,005", 101},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"€", std::nullopt},
      {"-5", std::nullopt},
      {"viel", std::nullopt},
      {"12 km", std::nullopt},
  };
  for (const Fall& f : faelle) {
    const std::optional<Geld> gelesen = Geld::ausEingabe(f.text);
    ASSERT_EQ(gelesen.has_value(), f.cent.has_value()) << f.text;
    if (gelesen) {
      EXPECT_EQ(gelesen->cent(), *f.cent) << f.text;
    }
  }
  const Geld betrag = Geld::ausCent(123405);
  EXPECT_EQ(betrag.text(), "1.234,05\u00a0€");
  EXPECT_EQ(betrag.zahlText(), "1.234,05");
  // What a field shows reads back as the same amount.
  for (std::int64_t cent : {0, 5, 99, 100000, 123405, 99999999}) {
    const Geld g = Geld::ausCent(cent);
    EXPECT_EQ(Geld::ausEingabe(g.zahlText()), g) << cent;
    EXPECT_EQ(Geld::ausEingabe(g.text()), g) << cent;
  }
}

}  // namespace
}  // namespace orvel
