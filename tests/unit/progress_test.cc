#include "util/progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvel {
namespace {

TEST(Progress, AnteilAusErledigtUndGesamt) {
  struct Fall {
    std::int64_t gesamt, erledigt;
    std::optional<double> anteil;
  };
  const std::vector<Fall> faelle = {
      {0, 0, std::nullopt},  // the total is not known yet
      {0, 7, std::nullopt}, {-3, 1, std::nullopt}, {4, 0, 0.0},
      {4, 1, 0.25},         {4, 4, 1.0},           {4, 9, 1.0},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.gesamt) + "/" + std::to_string(fall.erledigt));
    Progress p;
    p.setTotal(fall.gesamt);
    p.setDone(fall.erledigt);
    EXPECT_EQ(p.fraction(), fall.anteil);
  }
  Progress p;
  p.setTotal(10);
  p.advance();
  p.advance(3);
  EXPECT_EQ(p.done(), 4);
  EXPECT_EQ(p.total(), 10);
}

TEST(Progress, AbbrechenHaeltDieArbeitBeimNaechstenPruefen) {
  Progress p;
  EXPECT_NO_THROW(p.check());
  EXPECT_FALSE(p.cancelled());
  p.cancel();
  EXPECT_TRUE(p.cancelled());
  EXPECT_THROW(p.check(), Cancelled);

  std::exception_ptr abbruch;
  try {
    p.check();
  } catch (...) {
    abbruch = std::current_exception();
  }
  EXPECT_TRUE(Progress::isCancellation(abbruch));
  EXPECT_FALSE(Progress::isCancellation(nullptr));
  EXPECT_FALSE(
      Progress::isCancellation(std::make_exception_ptr(std::runtime_error("Platte voll."))));
}

// The worker reports and checks while the window reads and cancels.
TEST(Progress, ZweiFaedenSehenDasselbe) {
  Progress p;
  p.setTotal(1'000'000);
  std::thread arbeiter([&p] {
    try {
      for (;;) {
        p.check();
        p.advance();
      }
    } catch (const Cancelled&) {
    }
  });
  while (p.done() < 1000) std::this_thread::yield();
  p.cancel();
  arbeiter.join();
  const std::int64_t danach = p.done();
  EXPECT_GE(danach, 1000);
  EXPECT_EQ(p.done(), danach) << "nothing advances after the cancel was seen";
}

}  // namespace
}  // namespace orvel
