#include "util/kilometer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvel {
namespace {

TEST(Kilometer, GelesenWieDieAbrechnungSieLiestUndTextWieGetippt) {
  const std::vector<std::pair<std::string, std::optional<double>>> faelle = {
      {"12,5", 12.5},
      {"", 0.0},
      {"  ", 0.0},
      {"7", 7.0},
      {" 3.25 ", 3.25},
      {"-2", -2.0},
      {"+1,5", 1.5},
      {",5", 0.5},
      {"5,", 5.0},
      {"1e2", 100.0},
      {"abc", std::nullopt},
      {"12 km", std::nullopt},
      {"1.234,5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1e999", std::nullopt},
      {"-", std::nullopt},
      {",", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
  };
  for (const auto& [text, km] : faelle) {
    const Kilometer gelesen(text);
    EXPECT_EQ(gelesen.wert(), km) << text;
    EXPECT_EQ(gelesen.text(), text);
  }
  // A NULL column is no kilometre text at all, which the statement refuses and an empty text
  // is not.
  EXPECT_FALSE(Kilometer::aus(std::nullopt));
  ASSERT_TRUE(Kilometer::aus(std::string()));
  EXPECT_EQ(Kilometer::aus(std::string())->wert(), 0.0);
}

}  // namespace
}  // namespace orvel
