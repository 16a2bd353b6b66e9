#include "kalender/kalender_leser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "feste_zeitzone.h"
#include "kalender_daten.h"
#include "util/deutsche_zahlen.h"

namespace orvel::kalender {
namespace {

const auto fixture = test::kalenderDatei;

// The wall-clock time in Berlin, as a calendar shows it.
std::string lokal(std::int64_t ms) {
  const std::time_t t = ms / 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  char puffer[32];
  std::strftime(puffer, sizeof puffer, "%Y-%m-%d %H:%M", &tm);
  return puffer;
}

using test::lokalMs;

std::vector<std::string> zeilen(const KalenderInhalt& inhalt) {
  std::vector<std::string> z;
  for (const KalenderTermin& t : inhalt.termine) {
    z.push_back(lokal(t.beginnMs) + "–" + lokal(t.endeMs).substr(11) + " " + t.titel);
  }
  return z;
}

struct Fall {
  const char* datei;
  std::vector<std::string> erwartet;
  std::size_t hinweise;
};

class KalenderLeserTest : public ::testing::TestWithParam<Fall> {};

TEST_P(KalenderLeserTest, ListetJedesVorkommenZurOrtszeit) {
  test::FesteZeitzone zone("Europe/Berlin");
  const Fall& fall = GetParam();
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(fixture(fall.datei), lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  EXPECT_EQ(zeilen(inhalt), fall.erwartet);
  EXPECT_EQ(inhalt.hinweise.size(), fall.hinweise);
}

INSTANTIATE_TEST_SUITE_P(
    Formen, KalenderLeserTest,
    ::testing::Values(
        // Weekly at 10:00 across the last Sunday of March and of October: always 10:00 local.
        Fall{"server_mit_vtimezone.ics",
             {"2024-03-17 10:00–11:00 Gottesdienst mit Abendmahl",
              "2024-03-24 10:00–11:00 Gottesdienst mit Abendmahl",
              "2024-03-31 10:00–11:00 Gottesdienst mit Abendmahl",
              "2024-04-07 10:00–11:00 Gottesdienst mit Abendmahl",
              "2024-10-20 10:00–11:30 Gottesdienst", "2024-10-27 10:00–11:30 Gottesdienst",
              "2024-11-03 10:00–11:30 Gottesdienst"},
             0},
        // UTC with UNTIL and one EXDATE: 09:00Z is 10:00 in winter.
        Fall{"google_utc.ics",
             {"2024-01-07 10:00–11:00 Gottesdienst", "2024-01-14 10:00–11:00 Gottesdienst",
              "2024-01-28 10:00–11:00 Gottesdienst", "2024-02-04 10:00–11:00 Gottesdienst"},
             0},
        // Windows zone names without a VTIMEZONE; Paris keeps Berlin's time.
        Fall{"outlook_windows_zonen.ics",
             {"2024-01-05 19:00–21:00 Probe Kantorei",
              "2024-07-04 18:30–19:30 Beerdigung Familie Krüger mit anschließendem "
              "Kaffeetrinken im Gemeindehaus"},
             0},
        // Override moves one rehearsal, another is cancelled, RDATE adds one; the all-day
        // fest and the cancelled wedding are left out with a sentence each.
        Fall{"ueberschrieben_und_abgesagt.ics",
             {"2024-05-02 19:30–21:00 Chorprobe", "2024-05-09 20:00–21:30 Chorprobe (später)",
              "2024-05-19 11:30–12:00 Taufgottesdienst", "2024-05-23 19:30–21:00 Chorprobe",
              "2024-06-04 19:30–21:00 Chorprobe"},
             3},
        Fall{"leer.ics", {}, 0}));

TEST(KalenderLeser, EntfaltetFolgeTexteUndEscapes) {
  test::FesteZeitzone zone("Europe/Berlin");
  const KalenderInhalt inhalt = KalenderLeser::lesen(fixture("outlook_windows_zonen.ics"),
                                                     lokalMs(2024, 7, 1), lokalMs(2024, 8, 1));
  ASSERT_EQ(inhalt.termine.size(), 1u);
  EXPECT_EQ(inhalt.termine[0].beschreibung,
            "Bitte die Liedblätter für den Trauergottesdienst rechtzeitig vor Beginn auf der "
            "Empore auslegen; die Angehörigen wünschen zwei Choräle, ein Orgelvorspiel und ein "
            "Nachspiel.");
  EXPECT_EQ(inhalt.termine[0].ort, "Friedhofskapelle Lindenau");
}

TEST(KalenderLeser, JederTerminTraegtDenNamenDesKalenders) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nX-WR-CALNAME:Dienstplan "
      "Bovenden\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20240310T090000Z\r\nDTEND:20240310T100000Z"
      "\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  ASSERT_EQ(inhalt.termine.size(), 1u);
  EXPECT_EQ(inhalt.termine[0].kalenderName, "Dienstplan Bovenden");
  const KalenderInhalt ohne = KalenderLeser::lesen(fixture("outlook_windows_zonen.ics"),
                                                   lokalMs(2024, 7, 1), lokalMs(2024, 8, 1));
  ASSERT_FALSE(ohne.termine.empty());
  EXPECT_EQ(ohne.termine[0].kalenderName, "");
}

TEST(KalenderLeser, VorkommenTragenUidUndUrspruenglicheZeit) {
  test::FesteZeitzone zone("Europe/Berlin");
  const KalenderInhalt inhalt = KalenderLeser::lesen(fixture("ueberschrieben_und_abgesagt.ics"),
                                                     lokalMs(2024, 5, 9), lokalMs(2024, 5, 10));
  ASSERT_EQ(inhalt.termine.size(), 1u);
  EXPECT_EQ(inhalt.termine[0].uid, "chorprobe@gemeinde.example");
  // The moved rehearsal keeps the start it replaces (19:30 local = 17:30Z) as its name.
  EXPECT_EQ(inhalt.termine[0].recurrenceId, "20240509T173000Z");
  EXPECT_EQ(lokal(inhalt.termine[0].beginnMs), "2024-05-09 20:00");
}

// Events without UID are named by start, title and place: alike at every reading, apart
// from each other.
TEST(KalenderLeser, TermineOhneUidBekommenEineBestaendige) {
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20240310T090000Z\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20240310T090000Z\r\nSUMMARY:Taufe\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  const auto erstes = KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  const auto zweites = KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  ASSERT_EQ(erstes.termine.size(), 2u);
  EXPECT_FALSE(erstes.termine[0].uid.empty());
  EXPECT_NE(erstes.termine[0].uid, erstes.termine[1].uid);
  EXPECT_EQ(erstes.termine[0].uid, zweites.termine[0].uid);
  EXPECT_EQ(erstes.termine[1].uid, zweites.termine[1].uid);
}

TEST(KalenderLeser, ZeitraumGrenzenZaehlenDenBeginn) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::string text = fixture("google_utc.ics");
  // From the 14th (inclusive) to the 28th (exclusive) only the 14th remains, the 21st is out.
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2024, 1, 14), lokalMs(2024, 1, 28));
  EXPECT_EQ(zeilen(inhalt), std::vector<std::string>{"2024-01-14 10:00–11:00 Gottesdienst"});
}

// An extra occurrence given as a period lasts as long as the period says, by its end or by
// its duration; a plain extra date keeps the event's own length.
TEST(KalenderLeser, ZusatzterminAlsZeitraumHatDessenDauer) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvel//Test//DE\r\n"
      "BEGIN:VEVENT\r\nUID:perioden@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART:20240317T090000Z\r\nDTEND:20240317T100000Z\r\nSUMMARY:Gottesdienst\r\n"
      "RDATE;VALUE=PERIOD:20240324T090000Z/PT2H\r\n"
      "RDATE;VALUE=PERIOD:20240407T080000Z/20240407T093000Z\r\n"
      "RDATE:20240414T080000Z\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  EXPECT_EQ(zeilen(inhalt), (std::vector<std::string>{
                                "2024-03-17 10:00–11:00 Gottesdienst",
                                "2024-03-24 10:00–12:00 Gottesdienst",
                                "2024-04-07 10:00–11:30 Gottesdienst",
                                "2024-04-14 10:00–11:00 Gottesdienst",
                            }));
}

// A VTIMEZONE block for Europe/Berlin that begins after the file's first events (trimmed by
// its exporter): the winter events keep their local time, from the system's zone data.
TEST(KalenderLeser, GekuerzteZonenangabeVerschiebtFruehereTermineNicht) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvel//Test//DE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
      "DTSTART:20240331T020000\r\nEND:DAYLIGHT\r\n"
      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
      "DTSTART:20241027T030000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VEVENT\r\nUID:winter@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20240114T100000\r\nDTEND;TZID=Europe/Berlin:20240114T110000"
      "\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:sommer@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20240714T100000\r\nDTEND;TZID=Europe/Berlin:20240714T110000"
      "\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:alt@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20230716T100000\r\nDTEND;TZID=Europe/Berlin:20230716T110000"
      "\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2023, 1, 1), lokalMs(2025, 1, 1));
  EXPECT_EQ(zeilen(inhalt), (std::vector<std::string>{
                                "2023-07-16 10:00–11:00 Gottesdienst",
                                "2024-01-14 10:00–11:00 Gottesdienst",
                                "2024-07-14 10:00–11:00 Gottesdienst",
                            }));
}

// A block whose END: does not match its BEGIN: cuts events off; the reader says how many.
TEST(KalenderLeser, BeschaedigteBloeckeWerdenGenannt) {
  test::FesteZeitzone zone("Europe/Berlin");
  const auto termin = [](int tag, const std::string& ende) {
    const std::string t = std::to_string(tag);
    return "BEGIN:VEVENT\r\nUID:t" + t + "@test\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:202403" + t +
           "T090000Z\r\nDTEND:202403" + t + "T100000Z\r\nSUMMARY:Gottesdienst\r\n" + ende;
  };
  struct Fall {
    std::string mitte;
    std::size_t termine;
    std::vector<std::string> hinweise;
  };
  for (const Fall& f : std::vector<Fall>{
           {"END:VEVENT\r\n", 3, {}},
           {"END:VTODO\r\nEND:VEVENT\r\n",
            2,
            {"1 Termin der Datei ist beschädigt (ein END: passt nicht zu seinem BEGIN:) und "
             "fehlt in der Liste."}},
       }) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvel//Test//DE\r\n" +
                             termin(10, "END:VEVENT\r\n") + termin(11, f.mitte) +
                             termin(12, "END:VEVENT\r\n") + "END:VCALENDAR\r\n";
    SCOPED_TRACE(f.mitte);
    const KalenderInhalt inhalt =
        KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
    EXPECT_EQ(inhalt.termine.size(), f.termine);
    EXPECT_EQ(inhalt.hinweise, f.hinweise);
  }
}

TEST(KalenderLeser, FremdesUndKaputtesWirdMitSatzAbgelehnt) {
  struct {
    std::string text;
    const char* satz;
  } const faelle[] = {
      {fixture("kein_kalender.ics"), KalenderLeser::kKeinKalender},
      {"", KalenderLeser::kKeinKalender},
      {"%PDF-1.4\n", KalenderLeser::kKeinKalender},
      {fixture("kaputt.ics"), KalenderLeser::kBeschaedigt},
  };
  for (const auto& fall : faelle) {
    try {
      KalenderLeser::lesen(fall.text, 0, lokalMs(2030, 1, 1));
      ADD_FAILURE() << "angenommen: " << fall.text;
    } catch (const KalenderFehler& fehler) {
      EXPECT_STREQ(fehler.what(), fall.satz);
    }
  }
}

// A year's plan of a big deanery: many events, every one read.
TEST(KalenderLeser, FuenfMegabyteDatei) {
  test::FesteZeitzone zone("Europe/Berlin");
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n";
  const std::string beschreibung(300, 'x');
  int n = 0;
  while (text.size() < 5 * 1024 * 1024) {
    const int tag = n % 28 + 1, monat = n / 28 % 12 + 1;
    char zeit[32];
    std::snprintf(zeit, sizeof zeit, "2024%02d%02dT%02d%02d00", monat, tag, 8 + n % 12, n % 4 * 15);
    text += "BEGIN:VEVENT\r\nUID:e" + std::to_string(n) + "@test\r\nDTSTAMP:20240101T000000Z" +
            "\r\nDTSTART;TZID=Europe/Berlin:" + zeit + "\r\nDURATION:PT1H\r\nSUMMARY:Dienst " +
            std::to_string(n) + "\r\nDESCRIPTION:" + beschreibung + "\r\nEND:VEVENT\r\n";
    ++n;
  }
  text += "END:VCALENDAR\r\n";
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  EXPECT_EQ(inhalt.termine.size(), static_cast<std::size_t>(n));
}

// Forty daily events without an end, read for ten years: 146,000 occurrences. The file yields
// the 20,000 earliest (the first 500 days), in order, and a note says how many were left out.
TEST(KalenderLeser, HoechstensZwanzigtausendTermineJeDateiUndZeitraum) {
  test::FesteZeitzone zone("Europe/Berlin");
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n";
  for (int n = 0; n < 40; ++n) {
    char zeit[32];
    std::snprintf(zeit, sizeof zeit, "20240101T%02d%02d00", 6 + n / 4, n % 4 * 15);
    text += "BEGIN:VEVENT\r\nUID:endlos" + std::to_string(n) +
            "@test\r\nDTSTAMP:20240101T000000Z\r\nDTSTART;TZID=Europe/Berlin:" + zeit +
            "\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Andacht\r\nEND:VEVENT\r\n";
  }
  text += "END:VCALENDAR\r\n";
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(text, lokalMs(2024, 1, 1), lokalMs(2034, 1, 1));
  ASSERT_EQ(inhalt.termine.size(), static_cast<std::size_t>(KalenderLeser::kHoechstensTermine));
  EXPECT_TRUE(std::is_sorted(
      inhalt.termine.begin(), inhalt.termine.end(),
      [](const KalenderTermin& a, const KalenderTermin& b) { return a.beginnMs < b.beginnMs; }));
  EXPECT_EQ(lokal(inhalt.termine.front().beginnMs), "2024-01-01 06:00");
  // 500 days of 40: the last one read is the last of 14 May 2025.
  EXPECT_EQ(lokal(inhalt.termine.back().beginnMs), "2025-05-14 15:45");
  const int tage = 3653;  // 2024-01-01 to 2034-01-01
  const int ausgelassen = tage * 40 - KalenderLeser::kHoechstensTermine;
  ASSERT_EQ(inhalt.hinweise.size(), 1u);
  EXPECT_EQ(inhalt.hinweise[0],
            "Im Zeitraum liegen mehr als 20.000 Termine. Gelesen wurden die 20.000 frühesten; " +
                deutscheZahl(ausgelassen, 0) +
                " spätere wurden ausgelassen. Ein kürzerer Zeitraum liest sie.");
}

TEST(KalenderLeser, WindowsNamenTabelle) {
  EXPECT_EQ(KalenderLeser::ianaFuerWindows("W. Europe Standard Time"), "Europe/Berlin");
  EXPECT_EQ(KalenderLeser::ianaFuerWindows("w. europe standard time"), "Europe/Berlin");
  EXPECT_EQ(KalenderLeser::ianaFuerWindows("Mars Standard Time"), "");
}

}  // namespace
}  // namespace orvel::kalender
