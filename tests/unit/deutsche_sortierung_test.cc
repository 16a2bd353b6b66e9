#include "util/deutsche_sortierung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvel {
namespace {

// Names as a German reader looks for them: umlauts beside their letter, small and capital
// letters alike, "St." among the S. By bytes, "Ökumenisches Zentrum" came after "St. Petri" and
// "zion" after "Zwölf Apostel".
TEST(DeutscheSortierung, NamenWieImTelefonbuch) {
  std::vector<std::string> namen{"St. Petri",  "Zwölf Apostel", "Ökumenisches Zentrum",
                                 "zion",       "Auferstehung",  "Älteste Kirche",
                                 "St. Marien", "Oberkirche",    "Christuskirche"};
  deutschSortieren(namen, [](const std::string& n) -> const std::string& { return n; });
  EXPECT_EQ(namen, (std::vector<std::string>{"Älteste Kirche", "Auferstehung", "Christuskirche",
                                             "Oberkirche", "Ökumenisches Zentrum", "St. Marien",
                                             "St. Petri", "zion", "Zwölf Apostel"}));
}

TEST(DeutscheSortierung, GleicheNamenBleibenInIhrerReihenfolge) {
  struct Zeile {
    std::string name;
    int nr;
  };
  std::vector<Zeile> zeilen{{"St. Petri", 1}, {"Ökumene", 2}, {"St. Petri", 3}, {"Ökumene", 4}};
  deutschSortieren(zeilen, [](const Zeile& z) -> const std::string& { return z.name; });
  std::vector<int> reihe;
  for (const Zeile& z : zeilen) reihe.push_back(z.nr);
  EXPECT_EQ(reihe, (std::vector<int>{2, 4, 1, 3}));
  EXPECT_FALSE(deutschVor("Ökumene", "Ökumene"));
  // Ill-formed text has a fixed place too.
  EXPECT_NE(deutschVor("\xff", "a"), deutschVor("a", "\xff"));
}

}  // namespace
}  // namespace orvel
