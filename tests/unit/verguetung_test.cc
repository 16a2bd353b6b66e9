/*
 * Checks how Verguetung turns hours and an hourly rate into whole cents, when there is no pay at
 * all, and how amounts are added.
 */
#include "reports/verguetung.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(VerguetungTest, StundenMalSatzInCentWieDieAbrechnungSieZeigt) {
  struct Fall {
    double satz;
    double stunden;
    std::int64_t cent;
  };
  // Half cents go up even where the binary value lies just below the half: 23,45 × 1,5 gives 3518,
  // not 3517. A negative rate yields a negative amount.
  const Fall faelle[] = {
      {23.45, 1.5, 3518},    // 35,175 €, stored a little below the half
      {23.45, 0.7, 1642},    // 16,415 €
      {23.45, 11.5, 26968},  // 269,675 €
      {23.45, 0, 0},        {19.2, 3.0, 5760}, {-10, 1.25, -1250},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Verguetung(f.satz).fuerStunden(f.stunden), f.cent) << f.satz << " × " << f.stunden;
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
  const std::int64_t jeDienstgeber = verguetung.fuerStunden(0.7);
  EXPECT_EQ(Verguetung::summe({jeDienstgeber, jeDienstgeber, jeDienstgeber, jeDienstgeber}), 6568);
  EXPECT_EQ(Verguetung::summe({}), 0);
}

}  // namespace
}  // namespace orvel
