#include "reports/verguetung.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace orvel {
namespace {

TEST(VerguetungTest, StundenMalSatzInCentWieDieAbrechnungSieZeigt) {
  struct Fall {
    double satz;
    double stunden;
    std::int64_t cent;
  };
  const Fall faelle[] = {
      {23.45, 1.5, 3518},    // 35,175 €, stored a little below the half
      {23.45, 0.7, 1642},    // 16,415 €
      {23.45, 11.5, 26968},  // 269,675 €
      {23.45, 0, 0},        {19.2, 3.0, 5760}, {-10, 1.25, -1250},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Verguetung(f.satz).fuerStunden(f.stunden).cent(), f.cent)
        << f.satz << " × " << f.stunden;
  }
}

TEST(VerguetungTest, OhneSatzWirdNichtsBezahlt) {
  // A missing rate and a rate of 0 are treated alike: no Verguetung is created.
  EXPECT_FALSE(Verguetung::mitSatz(std::nullopt));
  EXPECT_FALSE(Verguetung::mitSatz(0.0));
  ASSERT_TRUE(Verguetung::mitSatz(23.45));
  EXPECT_EQ(Verguetung::mitSatz(23.45)->stundenSatz(), 23.45);
}

TEST(VerguetungTest, SummeIstDieSummeDesBezahlten) {
  // Four employers, 16,415 € each: paid 16,42 € each, together 65,68 €, not 65,66 €.
  const Verguetung verguetung(23.45);
  const Geld jeDienstgeber = verguetung.fuerStunden(0.7);
  EXPECT_EQ(Verguetung::summe({jeDienstgeber, jeDienstgeber, jeDienstgeber, jeDienstgeber}).cent(),
            6568);
  EXPECT_EQ(Verguetung::summe({}).cent(), 0);
}

TEST(VerguetungTest, JeDienstgeberStundenJeSatzEinmalGerundet) {
  // 1,5 and 0,7 hours at 23,45 € and one hour at 25 €: 51,59 € + 25 € = 76,59 €, where each
  // service rounded on its own (35,18 € + 16,42 € + 25 €) would give 76,60 €.
  Verguetung::JeDienstgeber vorwaerts, rueckwaerts;
  const std::vector<std::pair<double, std::optional<double>>> dienste = {
      {1.5, 23.45}, {3, std::nullopt}, {0.7, 23.45}, {2, 0.0}, {1, 25.0}};
  for (const auto& [stunden, satz] : dienste) vorwaerts.dazu(stunden, satz);
  for (auto it = dienste.rbegin(); it != dienste.rend(); ++it)
    rueckwaerts.dazu(it->first, it->second);
  ASSERT_TRUE(vorwaerts.betrag());
  EXPECT_EQ(vorwaerts.betrag()->cent(), 7659);
  EXPECT_EQ(rueckwaerts.betrag(), vorwaerts.betrag());
  // One rate alone pays as fuerStunden does.
  Verguetung::JeDienstgeber einSatz;
  einSatz.dazu(1.5, 23.45);
  EXPECT_EQ(einSatz.betrag(), Verguetung(23.45).fuerStunden(1.5));
  // Services without a rate pay nothing, and an employer with only those has no amount.
  Verguetung::JeDienstgeber ohneSatz;
  EXPECT_FALSE(ohneSatz.betrag());
  ohneSatz.dazu(3, std::nullopt);
  ohneSatz.dazu(2, 0.0);
  EXPECT_FALSE(ohneSatz.betrag());
}

}  // namespace
}  // namespace orvel
