#include "util/gruppen_farben.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace orvel {
namespace {

TEST(GruppenFarben, FarbeDerEntgeltgruppe) {
  const std::pair<const char*, std::optional<std::string>> faelle[] = {
      {"A", "#9C27B0"},    {"B", "#FF9800"},     {"C", "#4CAF50"},   {"D", "#795548"},
      {"I", "#FFC107"},    {"M", "#F44336"},     {"U", "#7C4DFF"},   {"V", "#00BCD4"},
      {"a", std::nullopt}, {"AB", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [gruppe, farbe] : faelle) {
    EXPECT_EQ(setEntgeltgruppeStyle(gruppe), farbe) << gruppe;
  }
}

}  // namespace
}  // namespace orvel
