/*
 * Checks the German date texts that are built from epoch milliseconds or from local calendar
 * fields. The millisecond forms depend on the time zone of the process, so tests that use them
 * create a FesteZeitzone before the first conversion. Other tests cover fields out of range, an
 * English default locale, the limits of the representable time and the month names that stand
 * alone.
 */
#include "util/deutsche_datumsformate.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "feste_zeitzone.h"

namespace orvel {
namespace {

using test::FesteZeitzone;

struct FormatFall {
  LocalDateTime lokal;
  const char* lang;
  const char* mitWochentag;
  const char* kurz;
};

// März has no short form, while September becomes "Sept." with a dot. The third case has 59
// seconds and 999 milliseconds: they are cut off, since rounding up would show 1 January 2025.
const FormatFall kFaelle[] = {
    {{2024, 3, 14, 9, 30}, "14. März 2024 09:30", "Do., 14. März 2024 09:30", "14.3.2024"},
    {{2024, 9, 5, 18, 5}, "5. September 2024 18:05", "Do., 5. Sept. 2024 18:05", "5.9.2024"},
    {{2024, 12, 31, 23, 59, 59, 999},
     "31. Dezember 2024 23:59",
     "Di., 31. Dez. 2024 23:59",
     "31.12.2024"},
    {{1970, 1, 1, 0, 0}, "1. Januar 1970 00:00", "Do., 1. Jan. 1970 00:00", "1.1.1970"},
    // The weekday of a day before the Gregorian reform follows the same calendar as the rest.
    {{1500, 3, 1, 12, 0}, "1. März 1500 12:00", "Do., 1. März 1500 12:00", "1.3.1500"},
};

TEST(DeutscheDatumsformateTest, ZeigtDenLokalenZeitpunktDeutsch) {
  FesteZeitzone zone("Europe/Berlin");
  for (const FormatFall& fall : kFaelle) {
    SCOPED_TRACE(fall.lang);
    // The way through milliseconds and back has to give the same texts as the fields themselves.
    const std::int64_t millis = toEpochMillis(fall.lokal);
    EXPECT_EQ(langesDatumMitZeit(millis), fall.lang);
    EXPECT_EQ(convertIntToWoDateTime(millis), fall.mitWochentag);
    EXPECT_EQ(kurzesDatum(millis), fall.kurz);
    EXPECT_EQ(langesDatumMitZeit(fall.lokal), fall.lang);
    EXPECT_EQ(convertIntToWoDateTime(fall.lokal), fall.mitWochentag);
    EXPECT_EQ(kurzesDatum(fall.lokal), fall.kurz);
  }
}

// Fields beyond their range carry over into the next day, month or year, as everywhere else.
TEST(DeutscheDatumsformateTest, KurzesDatumTraegtUeberzaehligeFelderWeiter) {
  struct Fall {
    LocalDateTime zeit;
    const char* kurz;
  };
  // Month 13 becomes January of the next year, and 30 February 2024 becomes 1 March because that
  // February has 29 days.
  for (const Fall& f :
       {Fall{{2024, 13, 1, 0, 0}, "1.1.2025"}, Fall{{2024, 2, 30, 0, 0}, "1.3.2024"},
        Fall{{2023, 12, 31, 24, 0}, "1.1.2024"}, Fall{{2024, 2, 29, 23, 59}, "29.2.2024"},
        Fall{{1, 1, 1, 0, 0}, "1.1.1"}}) {
    EXPECT_EQ(kurzesDatum(f.zeit), f.kurz);
  }
}

TEST(DeutscheDatumsformateTest, FolgtDerZeitzoneDesProzessesAuchNachDemErstenAufruf) {
  const std::int64_t millis = 1'710'405'000'000;  // 2024-03-14 08:30 UTC
  FesteZeitzone zone("Europe/Berlin");
  EXPECT_EQ(langesDatumMitZeit(millis), "14. März 2024 09:30");
  // In mid-March New York already has summer time, four hours behind UTC, so 08:30 becomes 04:30.
  // Kiritimati is 14 hours ahead and shows 22:30; two hours more cross midnight into the 15th.
  FesteZeitzone::setzen("America/New_York");
  EXPECT_EQ(langesDatumMitZeit(millis), "14. März 2024 04:30");
  FesteZeitzone::setzen("Pacific/Kiritimati");
  EXPECT_EQ(convertIntToWoDateTime(millis), "Do., 14. März 2024 22:30");
  EXPECT_EQ(kurzesDatum(millis + 2 * 3'600'000), "15.3.2024");
}

TEST(DeutscheDatumsformateTest, BleibtDeutschWennDieVoreinstellungEnglischIst) {
  FesteZeitzone zone("Europe/Berlin");
  const icu::Locale vorher = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale::getUS(), status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(convertIntToWoDateTime(LocalDateTime{2024, 5, 6, 7, 8}), "Mo., 6. Mai 2024 07:08");
  // The default locale applies to the whole process, so the previous one is put back for the tests
  // that follow.
  icu::Locale::setDefault(vorher, status);
}

TEST(DeutscheDatumsformateTest, NichtDarstellbarerZeitpunktGibtLeerenText) {
  FesteZeitzone zone("Europe/Berlin");
  // One millisecond beyond either limit gives an empty text; the upper limit itself is still
  // formatted.
  for (std::int64_t millis : {kMaxEpochMillis + 1, -kMaxEpochMillis - 1}) {
    EXPECT_EQ(convertIntToWoDateTime(millis), "");
    EXPECT_EQ(langesDatumMitZeit(millis), "");
    EXPECT_EQ(kurzesDatum(millis), "");
  }
  EXPECT_NE(convertIntToWoDateTime(kMaxEpochMillis), "");
}

TEST(DeutscheDatumsformateTest, MonatsnamenFuerSichStehendWieDieJahresuebersichtSieZeigt) {
  // Standing alone, the short names carry no dot and differ from those inside a date: "Sep" here,
  // "Sept." there.
  const char* kurz[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  const char* lang[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int monat = 1; monat <= 12; ++monat) {
    EXPECT_EQ(monatsNameKurz(monat), kurz[monat - 1]);
    EXPECT_EQ(monatUndJahr(2024, monat), std::string(lang[monat - 1]) + " 2024");
  }
  // Months outside 1 to 12 give an empty text here and do not carry over as in kurzesDatum.
  EXPECT_EQ(monatsNameKurz(0), "");
  EXPECT_EQ(monatsNameKurz(13), "");
  EXPECT_EQ(monatUndJahr(2024, 13), "");
}

}  // namespace
}  // namespace orvel
