#include "util/kurz_namen.h"

#include <gtest/gtest.h>

#include <set>

namespace orvel {
namespace {

std::vector<std::string> kurz(const std::vector<std::string>& namen, double hoechstens) {
  return eindeutigeKurzNamen(namen, hoechstens, zeichenAnzahl);
}

TEST(KurzNamen, KurzeNamenBleibenLangeVerlierenIhreMitte) {
  const auto k = kurz({"St. Marien", "Evangelische Kirchengemeinde Nordstadt"}, 20);
  EXPECT_EQ(k[0], "St. Marien");
  EXPECT_EQ(k[1], "Evangelisc…Nordstadt");
  EXPECT_EQ(zeichenAnzahl(k[1]), 20);
}

// Names that begin alike (where an end cut makes them one) and names that are alike in full.
TEST(KurzNamen, BeschriftungenBleibenVerschieden) {
  struct Fall {
    std::vector<std::string> namen;
    double hoechstens;
  };
  const Fall faelle[] = {
      {{"Ev. Kirchengemeinde St. Marien Nord", "Ev. Kirchengemeinde St. Marien Süd"}, 18},
      // Alike at both ends, apart only in the middle.
      {{"Ev. Kirchengemeinde A Stadtmitte", "Ev. Kirchengemeinde B Stadtmitte"}, 12},
      {{"Friedenskirche", "Friedenskirche", "Friedenskirche"}, 30},
      {{"Ökumenisches Zentrum Überlingen-Süd", "Ökumenisches Zentrum Überlingen-Nord",
        "Ökumenisches Zentrum Ühlingen-Süd"},
       10},
  };
  for (const Fall& fall : faelle) {
    const auto k = kurz(fall.namen, fall.hoechstens);
    ASSERT_EQ(k.size(), fall.namen.size());
    EXPECT_EQ(std::set<std::string>(k.begin(), k.end()).size(), k.size()) << fall.namen[0];
  }
  const auto gleich = kurz({"Friedenskirche", "Friedenskirche"}, 30);
  EXPECT_EQ(gleich[0], "Friedenskirche");
  EXPECT_EQ(gleich[1], "Friedenskirche (2)");
}

// Only the labels that clash grow; the others keep the limit.
TEST(KurzNamen, NurDieGleichenWerdenLaenger) {
  const auto k = kurz({"Ev. Kirchengemeinde A Stadtmitte", "Ev. Kirchengemeinde B Stadtmitte",
                       "Katholische Pfarrei St. Josef am Wall"},
                      12);
  EXPECT_GT(zeichenAnzahl(k[0]), 12);
  EXPECT_GT(zeichenAnzahl(k[1]), 12);
  EXPECT_EQ(zeichenAnzahl(k[2]), 12);
  // Characters are cut whole, never a UTF-8 byte of one.
  const auto umlaut = kurz({"Übergemeindliche Ökumene Völklingen"}, 9);
  EXPECT_EQ(umlaut[0], "Über…ngen");
}

}  // namespace
}  // namespace orvel
