#include "util/datum_zeit_eingabe.h"

#include <gtest/gtest.h>

#include "feste_zeitzone.h"

namespace orvel {
namespace {

using Bezug = DatumZeitEingabe::Bezug;

constexpr LocalDateTime kHeute{2026, 11, 3, 8, 15};

struct Fall {
  const char* text;
  std::optional<LocalDateTime> beginn;
  // None: the text is refused with a message.
  std::optional<LocalDateTime> erwartet;
};

TEST(DatumZeitEingabeTest, DatumMitUhrzeit) {
  test::FesteZeitzone zone("Europe/Berlin");
  const LocalDateTime abends{2026, 12, 24, 23, 0};
  const Fall faelle[] = {
      {"24.12.2026 17:00", std::nullopt, LocalDateTime{2026, 12, 24, 17, 0}},
      {"24.12. 17:00", std::nullopt, LocalDateTime{2026, 12, 24, 17, 0}},
      {"6.12. 10:00", std::nullopt, LocalDateTime{2026, 12, 6, 10, 0}},
      {"24.12.26 17:00", std::nullopt, LocalDateTime{2026, 12, 24, 17, 0}},
      {"  1.1.2027   9:05 ", std::nullopt, LocalDateTime{2027, 1, 1, 9, 5}},
      {"24.12.2026, 17 Uhr", std::nullopt, LocalDateTime{2026, 12, 24, 17, 0}},
      {"29.02.2028 12:00", std::nullopt, LocalDateTime{2028, 2, 29, 12, 0}},
      // A time alone: the begin's day, or the next one when it is earlier than the begin.
      {"17:00", std::nullopt, LocalDateTime{2026, 11, 3, 17, 0}},
      {"23:30", abends, LocalDateTime{2026, 12, 24, 23, 30}},
      {"23:00", abends, LocalDateTime{2026, 12, 24, 23, 0}},
      {"0:30", abends, LocalDateTime{2026, 12, 25, 0, 30}},
      {"0:30", LocalDateTime{2026, 12, 31, 23, 0}, LocalDateTime{2027, 1, 1, 0, 30}},
      // A date typed in an end field is taken as typed.
      {"25.12. 1:00", abends, LocalDateTime{2026, 12, 25, 1, 0}},
      {"24.12.2026", std::nullopt, std::nullopt},
      {"31.11.2026 10:00", std::nullopt, std::nullopt},
      {"29.02.2027 10:00", std::nullopt, std::nullopt},
      {"24.13. 10:00", std::nullopt, std::nullopt},
      {"24.12. 24:00", std::nullopt, std::nullopt},
      {"24.12. 10:60", std::nullopt, std::nullopt},
      {"24.12. 10:5", std::nullopt, std::nullopt},
      {"24.12.202 10:00", std::nullopt, std::nullopt},
      {"24.12.1850 10:00", std::nullopt, std::nullopt},
      {"morgen", std::nullopt, std::nullopt},
      {"24-12-2026 10:00", std::nullopt, std::nullopt},
  };
  for (const Fall& f : faelle) {
    const Bezug bezug{kHeute, f.beginn ? std::optional(toEpochMillis(*f.beginn)) : std::nullopt};
    const auto ergebnis = DatumZeitEingabe::datumMitZeit(f.text, bezug);
    if (f.erwartet) {
      EXPECT_EQ(ergebnis.wert, toEpochMillis(*f.erwartet)) << f.text;
      EXPECT_EQ(ergebnis.fehler, std::nullopt) << f.text;
    } else {
      EXPECT_EQ(ergebnis.wert, std::nullopt) << f.text;
      EXPECT_TRUE(ergebnis.fehler.has_value()) << f.text;
    }
  }
}

TEST(DatumZeitEingabeTest, NurDatumUndLeererText) {
  test::FesteZeitzone zone("Europe/Berlin");
  const Fall faelle[] = {
      {"24.12.2026", std::nullopt, LocalDateTime{2026, 12, 24, 12, 0}},
      {"24.12.", std::nullopt, LocalDateTime{2026, 12, 24, 12, 0}},
      {"6.1.27", std::nullopt, LocalDateTime{2027, 1, 6, 12, 0}},
      {"24.12.2026 17:00", std::nullopt, std::nullopt},
      {"32.1.", std::nullopt, std::nullopt},
      {"1.1.2101", std::nullopt, std::nullopt},
  };
  for (const Fall& f : faelle) {
    const auto ergebnis = DatumZeitEingabe::nurDatum(f.text, {kHeute, std::nullopt});
    EXPECT_EQ(ergebnis.wert, f.erwartet ? std::optional(toEpochMillis(*f.erwartet)) : std::nullopt)
        << f.text;
    EXPECT_EQ(ergebnis.fehler.has_value(), !f.erwartet) << f.text;
  }
  EXPECT_EQ(DatumZeitEingabe::nurDatum("24.12.26 1", {kHeute, std::nullopt}).fehler,
            DatumZeitEingabe::kKeinDatum);
  EXPECT_EQ(DatumZeitEingabe::datumMitZeit("24.12.", {kHeute, std::nullopt}).fehler,
            DatumZeitEingabe::kKeinDatumMitZeit);
  for (const char* leer : {"", "   "}) {
    const auto a = DatumZeitEingabe::datumMitZeit(leer, {kHeute, std::nullopt});
    const auto b = DatumZeitEingabe::nurDatum(leer, {kHeute, std::nullopt});
    EXPECT_FALSE(a.wert || a.fehler || b.wert || b.fehler);
  }
}

TEST(DatumZeitEingabeTest, TextZumBearbeitenWirdWiederGelesen) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::int64_t wert = toEpochMillis({2026, 3, 5, 9, 7});
  EXPECT_EQ(DatumZeitEingabe::text(wert, false), "05.03.2026 09:07");
  EXPECT_EQ(DatumZeitEingabe::text(wert, true), "05.03.2026");
  EXPECT_EQ(DatumZeitEingabe::datumMitZeit(DatumZeitEingabe::text(wert, false), {kHeute, {}}).wert,
            wert);
}

}  // namespace
}  // namespace orvel
