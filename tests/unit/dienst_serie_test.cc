#include "screens/dienst_serie.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "feste_zeitzone.h"

namespace orvel {
namespace {

constexpr std::int64_t kStunde = 60 * 60 * 1000;

LocalDateTime um(int jahr, int monat, int tag, int stunde, int minute) {
  return {jahr, monat, tag, stunde, minute, 0, 0};
}

std::int64_t ms(const LocalDateTime& z) { return toEpochMillis(z); }

LocalDateTime lokal(std::int64_t millis) { return *fromEpochMillis(millis); }

class DienstSerieTest : public ::testing::Test {
 protected:
  test::FesteZeitzone zone{"Europe/Berlin"};
};

// Each occurrence as local begin and end: a series keeps its wall-clock times whatever the
// offset to UTC does in between.
TEST_F(DienstSerieTest, TermineBleibenZurSelbenOrtszeit) {
  struct Fall {
    const char* name;
    LocalDateTime von, bis;
    Wiederholung wiederholung;
    LocalDateTime bisTag;
    std::vector<std::pair<LocalDateTime, LocalDateTime>> termine;
  };
  const Fall faelle[] = {
      {"wöchentlich über das Ende der Sommerzeit (25.10.)",
       um(2026, 10, 13, 19, 30),
       um(2026, 10, 13, 21, 0),
       Wiederholung::woechentlich,
       um(2026, 11, 3, 12, 0),
       {{um(2026, 10, 13, 19, 30), um(2026, 10, 13, 21, 0)},
        {um(2026, 10, 20, 19, 30), um(2026, 10, 20, 21, 0)},
        {um(2026, 10, 27, 19, 30), um(2026, 10, 27, 21, 0)},
        {um(2026, 11, 3, 19, 30), um(2026, 11, 3, 21, 0)}}},
      {"wöchentlich über den Beginn der Sommerzeit (29.3.)",
       um(2026, 3, 24, 19, 30),
       um(2026, 3, 24, 21, 0),
       Wiederholung::woechentlich,
       um(2026, 4, 7, 0, 0),
       {{um(2026, 3, 24, 19, 30), um(2026, 3, 24, 21, 0)},
        {um(2026, 3, 31, 19, 30), um(2026, 3, 31, 21, 0)},
        {um(2026, 4, 7, 19, 30), um(2026, 4, 7, 21, 0)}}},
      {"alle 2 Wochen, der letzte Tag zählt mit",
       um(2026, 1, 6, 10, 0),
       um(2026, 1, 6, 11, 0),
       Wiederholung::zweiwoechentlich,
       um(2026, 2, 3, 23, 59),
       {{um(2026, 1, 6, 10, 0), um(2026, 1, 6, 11, 0)},
        {um(2026, 1, 20, 10, 0), um(2026, 1, 20, 11, 0)},
        {um(2026, 2, 3, 10, 0), um(2026, 2, 3, 11, 0)}}},
      {"alle 2 Wochen, ein Tag zu früh für den dritten",
       um(2026, 1, 6, 10, 0),
       um(2026, 1, 6, 11, 0),
       Wiederholung::zweiwoechentlich,
       um(2026, 2, 2, 12, 0),
       {{um(2026, 1, 6, 10, 0), um(2026, 1, 6, 11, 0)},
        {um(2026, 1, 20, 10, 0), um(2026, 1, 20, 11, 0)}}},
      {"über Mitternacht, in der Nacht der Zeitumstellung",
       um(2026, 10, 24, 22, 0),
       um(2026, 10, 25, 1, 0),
       Wiederholung::woechentlich,
       um(2026, 10, 31, 12, 0),
       {{um(2026, 10, 24, 22, 0), um(2026, 10, 25, 1, 0)},
        {um(2026, 10, 31, 22, 0), um(2026, 11, 1, 1, 0)}}},
      {"bis zum Tag des Beginns: ein Termin",
       um(2026, 5, 5, 19, 30),
       um(2026, 5, 5, 21, 0),
       Wiederholung::woechentlich,
       um(2026, 5, 5, 8, 0),
       {{um(2026, 5, 5, 19, 30), um(2026, 5, 5, 21, 0)}}},
      {"einmalig sieht kein Ende an",
       um(2026, 5, 5, 19, 30),
       um(2026, 5, 5, 21, 0),
       Wiederholung::einmalig,
       um(2027, 5, 5, 8, 0),
       {{um(2026, 5, 5, 19, 30), um(2026, 5, 5, 21, 0)}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto ergebnis =
        DienstSerie::termine({ms(f.von), ms(f.bis)}, f.wiederholung, ms(f.bisTag));
    EXPECT_FALSE(ergebnis.fehler);
    ASSERT_EQ(ergebnis.termine.size(), f.termine.size());
    for (std::size_t i = 0; i < f.termine.size(); ++i) {
      EXPECT_EQ(lokal(ergebnis.termine[i].von), f.termine[i].first) << i;
      EXPECT_EQ(lokal(ergebnis.termine[i].bis), f.termine[i].second) << i;
    }
  }
}

// Across the end of summer time a week is an hour longer; the stored duration stays the same.
TEST_F(DienstSerieTest, DieWocheDerUmstellungIstEineStundeLaenger) {
  const auto ergebnis =
      DienstSerie::termine({ms(um(2026, 10, 20, 19, 30)), ms(um(2026, 10, 20, 21, 0))},
                           Wiederholung::woechentlich, ms(um(2026, 10, 27, 0, 0)));
  ASSERT_EQ(ergebnis.termine.size(), 2u);
  EXPECT_EQ(ergebnis.termine[1].von - ergebnis.termine[0].von, (7 * 24 + 1) * kStunde);
  EXPECT_EQ(ergebnis.termine[1].bis - ergebnis.termine[1].von, 90 * 60 * 1000);
}

TEST_F(DienstSerieTest, AbgelehnteSerien) {
  const DienstTermin dienst{ms(um(2026, 1, 6, 19, 30)), ms(um(2026, 1, 6, 21, 0))};
  struct Fall {
    const char* name;
    Wiederholung wiederholung;
    std::optional<std::int64_t> bisTag;
    std::optional<std::string> fehler;
    std::size_t anzahl;
  };
  // The 200th weekly occurrence lies 199 weeks after the first.
  const LocalDateTime letzterErlaubt = um(2026, 1, 6 + 199 * 7, 12, 0);
  LocalDateTime einTagDanach = letzterErlaubt;
  einTagDanach.day += 6;
  LocalDateTime eineWocheDanach = letzterErlaubt;
  eineWocheDanach.day += 7;
  const Fall faelle[] = {
      {"200 Termine", Wiederholung::woechentlich, ms(letzterErlaubt), std::nullopt, 200},
      {"noch 200 Termine", Wiederholung::woechentlich, ms(einTagDanach), std::nullopt, 200},
      {"201 Termine", Wiederholung::woechentlich, ms(eineWocheDanach),
       "Höchstens 200 Diensteinsätze auf einmal – bis zu diesem Datum wären es 201.", 0},
      {"Ende vor dem Beginn", Wiederholung::woechentlich, ms(um(2026, 1, 5, 23, 59)),
       "Das Ende der Wiederholung liegt vor dem Dienstbeginn.", 0},
      {"Ende vor dem Beginn, alle 2 Wochen", Wiederholung::zweiwoechentlich,
       ms(um(2025, 12, 24, 12, 0)), "Das Ende der Wiederholung liegt vor dem Dienstbeginn.", 0},
      {"ohne Ende", Wiederholung::woechentlich, std::nullopt,
       "Bis wann soll der Dienst wiederholt werden?", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto ergebnis = DienstSerie::termine(dienst, f.wiederholung, f.bisTag);
    EXPECT_EQ(ergebnis.fehler, f.fehler);
    EXPECT_EQ(ergebnis.termine.size(), f.anzahl);
  }
}

// Begin and end times of day on another day; an end after midnight stays on the next day.
TEST_F(DienstSerieTest, UebernommeneZeitenAufEinemAnderenTag) {
  struct Fall {
    const char* name;
    LocalDateTime von, bis, tag, neuVon, neuBis;
  };
  const Fall faelle[] = {
      {"am selben Tag", um(2026, 3, 10, 19, 30), um(2026, 3, 10, 21, 0), um(2026, 12, 15, 8, 5),
       um(2026, 12, 15, 19, 30), um(2026, 12, 15, 21, 0)},
      {"über Mitternacht", um(2026, 3, 14, 22, 0), um(2026, 3, 15, 1, 30), um(2026, 12, 15, 23, 59),
       um(2026, 12, 15, 22, 0), um(2026, 12, 16, 1, 30)},
      {"über den Jahreswechsel", um(2026, 5, 1, 23, 0), um(2026, 5, 2, 0, 30),
       um(2026, 12, 31, 0, 0), um(2026, 12, 31, 23, 0), um(2027, 1, 1, 0, 30)},
      {"in Winterzeit gespeichert, am Tag der Umstellung übernommen", um(2026, 1, 10, 1, 0),
       um(2026, 1, 10, 4, 0), um(2026, 3, 29, 12, 0), um(2026, 3, 29, 1, 0), um(2026, 3, 29, 4, 0)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const DienstTermin neu = DienstSerie::aufTag({ms(f.von), ms(f.bis)}, f.tag);
    EXPECT_EQ(lokal(neu.von), f.neuVon);
    EXPECT_EQ(lokal(neu.bis), f.neuBis);
  }
}

}  // namespace
}  // namespace orvel
