// The year overview's numbers against what LibreOffice computes from the statement workbook
// that the program itself exports for the same employers and year.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "libreoffice_nachrechnen.h"
#include "reports/abrechnung.h"
#include "screens/export/excel_export_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde, int minute = 0) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, minute});
}

using Gerechnet = test::NachgerechnetesBlatt;
using test::nachrechnen;

TEST(JahresUebersichtLibreOffice, NumbersEqualWhatLibreOfficeComputesFromTheStatement) {
  if (!fs::exists("/usr/bin/soffice")) {
    GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert.";
  }
  test::FesteZeitzone zone("Europe/Berlin");
  test::frischeDatenbank();
  std::int64_t clara = 0;
  {
    db::Connection db = test::verbindung();
    clara = test::fuegeBenutzerEin(db, "Clara");
    db.execute("UPDATE Benutzer SET stundenSatz = 23.45 WHERE benutzer_id = ?", {clara});
    const auto marien = test::fuegeGemeindeEin(db, "St. Marien", "12,5");
    const auto jakob = test::fuegeGemeindeEin(db, "St. Jakob", "8");
    const auto petri = test::fuegeGemeindeEin(db, "St. Petri", "3");
    const auto ulrich = test::fuegeGemeindeEin(db, "St. Ulrich", "4");
    const auto a = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    const auto b = test::fuegeEntgeltEin(db, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
    const auto d = test::fuegeEntgeltEin(db, "D", "Trauung", 1.5);
    const auto v = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.7);
    const auto dienst = [&](std::int64_t wo, std::int64_t was, std::int64_t von, const char* km) {
      test::fuegeDienstEin(db, clara, wo, was, von, von + 3600000, km);
    };
    dienst(marien, a, ms(2024, 1, 1, 0, 30), "12,5");
    dienst(marien, b, ms(2024, 3, 31, 10), "");
    dienst(marien, v, ms(2024, 4, 1, 0, 30), " 7 ");
    dienst(marien, v, ms(2024, 10, 27, 2, 30), "1e1");
    dienst(marien, d, ms(2024, 12, 31, 21), "12,25");
    dienst(jakob, b, ms(2024, 6, 9, 10), "8");
    dienst(jakob, v, ms(2024, 6, 16, 10), "8,1");
    // 1,5 hours give 35,175 €, which a double holds a little below: the cent is rounded up.
    dienst(petri, d, ms(2024, 5, 1, 10), "3");
    // 0,7 hours give 16,415 €, paid as 16,42 €: unrounded, the four employers add up to a cent
    // less than they pay.
    dienst(ulrich, v, ms(2024, 8, 4, 10), "4");
    // A watch-night service begins in 2024 and ends in 2025: it belongs to 2024 only.
    test::fuegeDienstEin(db, clara, marien, b, ms(2024, 12, 31, 23), ms(2025, 1, 1, 0, 30), "12,5");
    dienst(jakob, a, ms(2025, 1, 1, 0, 30), "8");
    dienst(petri, v, ms(2025, 2, 2, 10), "3");
    // Before both years.
    dienst(marien, a, ms(2023, 12, 31, 20), "12,5");
  }
  test::FakeHost host;
  host.app.setAktuelleBenutzerNr(clara);
  const fs::path ordner = test::freshDir("libreoffice");

  // Each year as a user sets it: from 1 January 00:00 to 31 December 23:59.
  const std::vector<int> jahre{2024, 2025};
  std::vector<fs::path> mappen;
  for (const int jahr : jahre) {
    host.app.uhr().stelle(LocalDateTime{jahr, 12, 31, 23, 59});
    JahresUebersichtState uebersicht(host, host.app);
    const fs::path mappe = ordner / ("abrechnung-" + std::to_string(jahr) + ".xlsx");
    ExcelExportState export_(host, host.app);
    // The employers with services in the year; a statement without rows is not compared.
    for (std::size_t i = 0; i < export_.gemeindeAnzahl(); ++i) {
      for (const auto& zeile : uebersicht.zeilen()) {
        if (zeile.name == export_.gemeindeName(i)) export_.setGemeindeChecked(i, true);
      }
    }
    export_.setDatumVon(ms(jahr, 1, 1, 0));
    export_.setDatumBis(ms(jahr, 12, 31, 23, 59));
    host.saveAnswers = {mappe.string()};
    export_.saveToExcel();
    ASSERT_EQ(host.snacks.back(), "Excel-Datei nach " + mappe.string() + " gespeichert.");
    mappen.push_back(mappe);
  }
  const auto gerechnet = nachrechnen(mappen, ordner);

  std::int64_t anzahl = 0;
  for (std::size_t j = 0; j < jahre.size(); ++j) {
    const int jahr = jahre[j];
    SCOPED_TRACE(jahr);
    host.app.uhr().stelle(LocalDateTime{jahr, 12, 31, 23, 59});
    JahresUebersichtState uebersicht(host, host.app);
    ASSERT_EQ(uebersicht.zeitraumText(), "Jahr " + std::to_string(jahr));
    ASSERT_EQ(uebersicht.zeilen().size(), jahr == 2024 ? 4u : 2u);
    const std::string vorsatz = std::to_string(j) + "/";
    Gerechnet jahresSumme;
    std::size_t blaetter = 0;
    for (const auto& [blatt, lo] : gerechnet) {
      if (blatt.rfind(vorsatz, 0) != 0) continue;
      ++blaetter;
      jahresSumme.anzahl += lo.anzahl;
      jahresSumme.betrag += lo.betrag;
    }
    ASSERT_EQ(blaetter, uebersicht.zeilen().size()) << "LibreOffice hat die Mappe nicht berechnet.";
    std::int64_t zeilenCent = 0;
    for (const auto& zeile : uebersicht.zeilen()) {
      SCOPED_TRACE(zeile.name);
      const auto it = gerechnet.find(vorsatz + abrechnungsBlattName(zeile.name));
      ASSERT_NE(it, gerechnet.end());
      const Gerechnet& lo = it->second;
      EXPECT_EQ(static_cast<double>(zeile.anzahl), lo.anzahl);
      EXPECT_NEAR(zeile.stunden, lo.stunden, 1e-9);
      ASSERT_TRUE(zeile.betrag);
      EXPECT_EQ(zeile.betrag->cent(), std::llround(lo.betrag * 100));
      EXPECT_NEAR(zeile.km, lo.km, 1e-9);
      zeilenCent += zeile.betrag->cent();
    }
    // The year's statement holds what the overview's rows hold, paid as they are shown.
    EXPECT_EQ(static_cast<double>(uebersicht.summe().anzahl), jahresSumme.anzahl);
    EXPECT_EQ(zeilenCent, std::llround(jahresSumme.betrag * 100));
    // The total is what the statements together pay.
    ASSERT_TRUE(uebersicht.summe().betrag);
    EXPECT_EQ(uebersicht.summe().betrag->cent(), zeilenCent);
    if (jahr == 2024) {
      EXPECT_EQ(JahresUebersichtState::euro(*uebersicht.zeilen().at(2).betrag), "35,18\u00a0€");
    }
    anzahl += static_cast<std::int64_t>(jahresSumme.anzahl);
  }

  // The two statements together hold every service of the two years once.
  db::Connection db = test::verbindung();
  EXPECT_EQ(anzahl,
            db.select("SELECT COUNT(*) AS n FROM Dienste WHERE datum_von >= ?", {ms(2024, 1, 1, 0)})
                .at(0)
                .integer("n"));
  host.app.setAktuelleBenutzerNr(std::nullopt);
}

}  // namespace
}  // namespace orvel
