#include "util/zeit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "feste_zeitzone.h"

namespace orvel {
namespace {

using test::FesteZeitzone;

struct ZeitFall {
  const char* zone;
  LocalDateTime lokal;
  std::int64_t millis;
};

// Instants checked against an independent time-zone database; summer and winter in two
// zones show that the daylight-saving offset comes from the date itself.
const ZeitFall kFaelle[] = {
    {"Europe/Berlin", {1970, 1, 1, 1, 0, 0, 0}, 0},
    {"Europe/Berlin", {1970, 1, 1, 0, 59, 59, 999}, -1},
    {"Europe/Berlin", {2024, 3, 14, 9, 30}, 1'710'405'000'000},
    {"Europe/Berlin", {2024, 7, 1, 12, 0}, 1'719'828'000'000},
    {"Europe/Berlin", {2015, 9, 1, 0, 0}, 1'441'058'400'000},
    {"Europe/Berlin", {2024, 3, 31, 1, 59, 59}, 1'711'846'799'000},
    {"America/New_York", {2024, 7, 1, 12, 0}, 1'719'849'600'000},
    {"America/New_York", {2024, 1, 15, 23, 59, 59, 250}, 1'705'381'199'250},
    {"UTC", {1969, 12, 31, 23, 59, 59, 999}, -1},
};

TEST(ZeitTest, LokaleZeitUndMillisekundenEntsprechenSichInBeideRichtungen) {
  for (const ZeitFall& fall : kFaelle) {
    FesteZeitzone zone(fall.zone);
    SCOPED_TRACE(std::string(fall.zone) + " " + std::to_string(fall.millis));
    EXPECT_EQ(toEpochMillis(fall.lokal), fall.millis);
    EXPECT_EQ(fromEpochMillis(fall.millis), fall.lokal);
  }
}

TEST(ZeitTest, FelderAusserhalbIhresBereichsTragenUeber) {
  FesteZeitzone zone("Europe/Berlin");
  struct Fall {
    LocalDateTime uebervoll;
    LocalDateTime gemeint;
  };
  const Fall faelle[] = {
      {{2024, 1, 32, 10, 0}, {2024, 2, 1, 10, 0}},
      {{2023, 13, 1, 0, 0}, {2024, 1, 1, 0, 0}},
      {{2024, 3, 1, 0, 0, 0, -1}, {2024, 2, 29, 23, 59, 59, 999}},
      {{2024, 6, 30, 23, 59, 59, 1500}, {2024, 7, 1, 0, 0, 0, 500}},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(toEpochMillis(fall.uebervoll), toEpochMillis(fall.gemeint));
  }
}

TEST(ZeitTest, UhrzeitInDerSommerzeitLueckeErgibtEinenZeitpunktDieserStunde) {
  FesteZeitzone zone("Europe/Berlin");
  // 02:30 on 31 March 2024 does not exist in Berlin: read with either offset, it is 00:30 or
  // 01:30 UTC, and it must not fail.
  const std::int64_t millis = toEpochMillis({2024, 3, 31, 2, 30});
  EXPECT_TRUE(millis == 1'711'845'000'000 || millis == 1'711'848'600'000) << millis;
}

// Whatever time of day was picked, a period's bound is the whole day, also on the days of the
// clock changes (23 and 25 hours long).
TEST(ZeitTest, TagesAnfangUndTagesEnde) {
  FesteZeitzone zone("Europe/Berlin");
  struct Fall {
    LocalDateTime gewaehlt;
    LocalDateTime anfang, naechsterTag;
  };
  for (const Fall& f : std::vector<Fall>{
           {{2026, 12, 31, 3, 55}, {2026, 12, 31}, {2027, 1, 1}},
           {{2026, 12, 31, 0, 0}, {2026, 12, 31}, {2027, 1, 1}},
           {{2026, 12, 31, 23, 59, 59, 999}, {2026, 12, 31}, {2027, 1, 1}},
           {{2026, 2, 28, 12, 0}, {2026, 2, 28}, {2026, 3, 1}},
           {{2026, 3, 29, 14, 0}, {2026, 3, 29}, {2026, 3, 30}},
           {{2026, 10, 25, 2, 30}, {2026, 10, 25}, {2026, 10, 26}},
       }) {
    const std::int64_t ms = toEpochMillis(f.gewaehlt);
    SCOPED_TRACE(ms);
    EXPECT_EQ(tagesAnfang(ms), toEpochMillis(f.anfang));
    EXPECT_EQ(tagesEnde(ms), toEpochMillis(f.naechsterTag) - 1);
  }
  EXPECT_EQ(tagesEnde(toEpochMillis({2026, 3, 29})) - toEpochMillis({2026, 3, 29}) + 1,
            23 * 3600000);
  EXPECT_EQ(tagesEnde(toEpochMillis({2026, 10, 25})) - toEpochMillis({2026, 10, 25}) + 1,
            25 * 3600000);
}

TEST(ZeitTest, BereichsgrenzenDerGespeichertenZeitpunkte) {
  FesteZeitzone zone("Europe/Berlin");
  for (std::int64_t grenze : {kMaxEpochMillis, -kMaxEpochMillis}) {
    const auto lokal = fromEpochMillis(grenze);
    ASSERT_TRUE(lokal.has_value()) << grenze;
    EXPECT_EQ(toEpochMillis(*lokal), grenze);
  }
  EXPECT_FALSE(fromEpochMillis(kMaxEpochMillis + 1).has_value());
  EXPECT_FALSE(fromEpochMillis(-kMaxEpochMillis - 1).has_value());
  EXPECT_THROW(toEpochMillis({300'000, 1, 1, 0, 0}), std::out_of_range);
  EXPECT_THROW(toEpochMillis({-300'000, 1, 1, 0, 0}), std::out_of_range);
}

}  // namespace
}  // namespace orvel
