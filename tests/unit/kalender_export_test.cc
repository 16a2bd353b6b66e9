#include "kalender/kalender_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "feste_zeitzone.h"
#include "kalender/kalender_leser.h"
#include "kalender_daten.h"
#include "test_home.h"

namespace orvel::kalender {
namespace {

using test::lokalMs;

std::string ausgabe(const std::string& befehl) {
  std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), &pclose);
  std::string text;
  char puffer[4096];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, rohr.get())) > 0) text.append(puffer, n);
  return text;
}

// Services on both sides of the clock changes, and texts that need escaping and folding.
std::vector<KalenderEintrag> beispiele() {
  return {
      {KalenderExport::uidFuer(1, 7), "Gottesdienst mit Abendmahl",
       "St. Marien, Kirchplatz 1; Lindenau",
       KalenderExport::beschreibung("Orgel\\Empore, Lieder: 1, 2; 3", "12"),
       lokalMs(2024, 3, 24, 10, 0), lokalMs(2024, 3, 24, 11, 0)},
      {KalenderExport::uidFuer(1, 8), "Gottesdienst", "St. Marien", "", lokalMs(2024, 3, 31, 10, 0),
       lokalMs(2024, 3, 31, 11, 15)},
      {KalenderExport::uidFuer(1, 9),
       "Beerdigung mit anschließendem Kaffeetrinken im Gemeindehaus der Nachbargemeinde",
       "Friedhofskapelle", KalenderExport::beschreibung("", "7,5"), lokalMs(2024, 10, 27, 10, 0),
       lokalMs(2024, 10, 27, 10, 45)},
  };
}

TEST(KalenderExport, GueltigeZeilenMitCrlfUndFaltung) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::string ics = KalenderExport::ics(beispiele(), lokalMs(2024, 11, 1, 12, 0));
  std::size_t anfang = 0, zeilen = 0;
  while (anfang < ics.size()) {
    const std::size_t ende = ics.find("\r\n", anfang);
    ASSERT_NE(ende, std::string::npos) << "Zeile ohne CRLF am Ende";
    EXPECT_LE(ende - anfang, 75u) << ics.substr(anfang, ende - anfang);
    EXPECT_EQ(ics.substr(anfang, ende - anfang).find('\n'), std::string::npos);
    anfang = ende + 2;
    ++zeilen;
  }
  EXPECT_GT(zeilen, 20u);
  EXPECT_NE(ics.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART;TZID=Europe/Berlin:20240324T100000"), std::string::npos);
  EXPECT_NE(ics.find("DTSTAMP:20241101T110000Z"), std::string::npos);
  EXPECT_NE(ics.find("LAST-MODIFIED:20241101T110000Z"), std::string::npos);
  EXPECT_NE(ics.find("LOCATION:St. Marien\\, Kirchplatz 1\\; Lindenau"), std::string::npos);
}

TEST(KalenderExport, UnsereEinleseGibtDieselbenTermineZurueck) {
  test::FesteZeitzone zone("Europe/Berlin");
  const auto eintraege = beispiele();
  const KalenderInhalt inhalt =
      KalenderLeser::lesen(KalenderExport::ics(eintraege, lokalMs(2024, 11, 1, 12, 0)),
                           lokalMs(2024, 1, 1, 0, 0), lokalMs(2025, 1, 1, 0, 0));
  ASSERT_EQ(inhalt.termine.size(), eintraege.size());
  for (std::size_t i = 0; i < eintraege.size(); ++i) {
    const KalenderTermin& t = inhalt.termine[i];
    EXPECT_EQ(t.uid, eintraege[i].uid);
    EXPECT_EQ(t.recurrenceId, "");
    EXPECT_EQ(t.beginnMs, eintraege[i].beginnMs);
    EXPECT_EQ(t.endeMs, eintraege[i].endeMs);
    EXPECT_EQ(t.titel, eintraege[i].titel);
    EXPECT_EQ(t.ort, eintraege[i].ort);
    EXPECT_EQ(t.beschreibung, eintraege[i].beschreibung);
  }
}

// A real calendar program reads the file and shows the same events at the same local times.
TEST(KalenderExport, KhalLiestDieselbenOrtszeiten) {
  test::FesteZeitzone zone("Europe/Berlin");
  const auto ordner = test::freshDir("khal");
  const auto datei = ordner / "dienste.ics";
  std::ofstream(datei, std::ios::binary) << KalenderExport::ics(beispiele(), 0);
  std::filesystem::create_directories(ordner / "kalender");
  std::ofstream(ordner / "config")
      << "[calendars]\n[[dienste]]\npath = " << (ordner / "kalender").string()
      << "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
         "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Berlin\n"
         "default_timezone = Europe/Berlin\n";
  const std::string text =
      ausgabe("HOME='" + ordner.string() + "' khal -c '" + (ordner / "config").string() +
              "' printics --format '{start}|{end}|{title}|{location}|{description}' '" +
              datei.string() + "' 2>&1");
  for (const KalenderEintrag& e : beispiele()) {
    const std::string zeile = "|" + e.titel + "|" + e.ort + "|";
    const std::time_t b = e.beginnMs / 1000, en = e.endeMs / 1000;
    std::tm tb{}, te{};
    localtime_r(&b, &tb);
    localtime_r(&en, &te);
    char von[32], bis[32];
    std::strftime(von, sizeof von, "%Y-%m-%d %H:%M", &tb);
    std::strftime(bis, sizeof bis, "%Y-%m-%d %H:%M", &te);
    EXPECT_NE(text.find(std::string(von) + "|" + bis + zeile), std::string::npos)
        << von << zeile << "\n"
        << text;
  }
  EXPECT_NE(text.find("3 events found"), std::string::npos) << text;
}

// Services before 1996 (summer time ended in September then) and one across the autumn
// change (02:30 summer time to 02:00 winter time, 30 minutes): our reader and a real calendar
// program read the same instants and local times.
std::vector<KalenderEintrag> ueberDieZeitumstellung() {
  const std::int64_t halbDrei = lokalMs(2026, 10, 25, 0, 0) + 30 * 60000 + 2 * 3600000;
  return {
      {KalenderExport::uidFuer(1, 20), "Erntedank", "St. Marien", "", lokalMs(1990, 10, 14, 10, 0),
       lokalMs(1990, 10, 14, 11, 0)},
      {KalenderExport::uidFuer(1, 21), "Sommerfest", "St. Marien", "", lokalMs(1985, 6, 30, 10, 0),
       lokalMs(1985, 6, 30, 12, 0)},
      {KalenderExport::uidFuer(1, 22), "Nachtwache", "St. Marien", "", halbDrei,
       halbDrei + 30 * 60000},
  };
}

TEST(KalenderExport, ZonenangabeStimmtFuerJedesDatumDerDatei) {
  test::FesteZeitzone zone("Europe/Berlin");
  const auto eintraege = ueberDieZeitumstellung();
  // 02:30 summer time is 00:30 UTC, 02:00 winter time 01:00 UTC.
  ASSERT_EQ(eintraege[2].endeMs - eintraege[2].beginnMs, 30 * 60000);
  const std::string ics = KalenderExport::ics(eintraege, 0);
  // Both times lie in the hour that night has twice: written in UTC, not as local times that
  // a reader may take for the other one.
  EXPECT_NE(ics.find("DTSTART:20261025T003000Z"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTEND:20261025T010000Z"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTSTART;TZID=Europe/Berlin:19901014T100000"), std::string::npos) << ics;
  // The zone block carries the September end of summer time of the years before 1996.
  const std::size_t block = ics.find("BEGIN:VTIMEZONE"), blockEnde = ics.find("END:VTIMEZONE");
  ASSERT_NE(block, std::string::npos);
  const std::string zonen = ics.substr(block, blockEnde - block);
  EXPECT_NE(zonen.find("TZID:Europe/Berlin"), std::string::npos) << zonen;
  EXPECT_NE(zonen.find("BYMONTH=9"), std::string::npos) << zonen;
  // Only from the earliest service on: a file of this year's services has today's rule alone.
  const std::string heute = KalenderExport::ics(beispiele(), 0);
  EXPECT_EQ(heute
                .substr(heute.find("BEGIN:VTIMEZONE"),
                        heute.find("END:VTIMEZONE") - heute.find("BEGIN:VTIMEZONE"))
                .find("BYMONTH=9"),
            std::string::npos);

  const KalenderInhalt inhalt = KalenderLeser::lesen(ics, 0, lokalMs(2030, 1, 1, 0, 0));
  ASSERT_EQ(inhalt.termine.size(), eintraege.size());
  std::vector<std::pair<std::int64_t, std::int64_t>> gelesen, geschrieben;
  for (const auto& t : inhalt.termine) gelesen.emplace_back(t.beginnMs, t.endeMs);
  for (const auto& e : eintraege) geschrieben.emplace_back(e.beginnMs, e.endeMs);
  std::sort(geschrieben.begin(), geschrieben.end());
  EXPECT_EQ(gelesen, geschrieben);

  // A real calendar program shows the same local times.
  const auto ordner = test::freshDir("khal-umstellung");
  const auto datei = ordner / "dienste.ics";
  std::ofstream(datei, std::ios::binary) << ics;
  std::filesystem::create_directories(ordner / "kalender");
  std::ofstream(ordner / "config")
      << "[calendars]\n[[dienste]]\npath = " << (ordner / "kalender").string()
      << "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
         "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Berlin\n"
         "default_timezone = Europe/Berlin\n";
  const std::string text =
      ausgabe("HOME='" + ordner.string() + "' khal -c '" + (ordner / "config").string() +
              "' printics --format '{start}|{end}|{title}' '" + datei.string() + "' 2>&1");
  for (const char* zeile : {"1990-10-14 10:00|1990-10-14 11:00|Erntedank",
                            "1985-06-30 10:00|1985-06-30 12:00|Sommerfest"}) {
    EXPECT_NE(text.find(zeile), std::string::npos) << zeile << "\n" << text;
  }
  EXPECT_NE(text.find("3 events found"), std::string::npos) << text;
}

TEST(KalenderExport, UidUndBeschreibungHinUndZurueck) {
  EXPECT_EQ(KalenderExport::diensteIdAus(KalenderExport::uidFuer(3, 4711)), 4711);
  EXPECT_EQ(KalenderExport::uidFuer(3, 4711), KalenderExport::uidFuer(3, 4711));
  EXPECT_NE(KalenderExport::uidFuer(3, 4711), KalenderExport::uidFuer(4, 4711));
  EXPECT_EQ(KalenderExport::diensteIdAus("fremd@gemeinde.example"), 0);
  EXPECT_EQ(KalenderExport::diensteIdAus("orvel-dienst-3-x@orvel-dienst.example"), 0);
  struct {
    std::string bemerkung, km;
  } const faelle[] = {{"", ""}, {"Orgel", ""}, {"", "12"}, {"Zeile 1\nZeile 2", "7,5"}};
  for (const auto& f : faelle) {
    std::string bemerkung = "alt", km = "alt";
    KalenderExport::ausBeschreibung(KalenderExport::beschreibung(f.bemerkung, f.km), bemerkung, km);
    EXPECT_EQ(bemerkung, f.bemerkung);
    EXPECT_EQ(km, f.km);
    // With the day's name in front, which the way back leaves out.
    const std::string mitName = KalenderExport::beschreibung("1. Advent", f.bemerkung, f.km);
    EXPECT_TRUE(mitName.starts_with("Kirchenjahr: 1. Advent")) << mitName;
    bemerkung = km = "alt";
    KalenderExport::ausBeschreibung(mitName, bemerkung, km);
    EXPECT_EQ(bemerkung, f.bemerkung);
    EXPECT_EQ(km, f.km);
  }
  EXPECT_EQ(KalenderExport::beschreibung("Estomihi", "Orgel", "12"),
            "Kirchenjahr: Estomihi\nOrgel\nkm: 12");
  EXPECT_EQ(KalenderExport::beschreibung("Estomihi", "", ""), "Kirchenjahr: Estomihi");
}

}  // namespace
}  // namespace orvel::kalender
