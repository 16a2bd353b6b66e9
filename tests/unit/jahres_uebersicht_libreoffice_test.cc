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

#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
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

struct Gerechnet {
  double anzahl = 0, stunden = 0, betrag = 0, km = 0;
};

std::map<std::string, Gerechnet> nachrechnen(const fs::path& mappe, const fs::path& ordner) {
  const std::string befehl = std::string("/usr/bin/python3 '") + ORVEL_SOURCE_DIR +
                             "/tests/support/xlsx_nachrechnen.py' '" + mappe.string() + "' '" +
                             ordner.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), &pclose);
  std::string ausgabe;
  char puffer[4096];
  while (rohr && fgets(puffer, sizeof puffer, rohr.get())) ausgabe += puffer;
  std::map<std::string, Gerechnet> blaetter;
  std::istringstream zeilen(ausgabe);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    std::istringstream felder(zeile);
    std::string name;
    Gerechnet g;
    std::getline(felder, name, '\t');
    felder >> g.anzahl >> g.stunden >> g.betrag >> g.km;
    blaetter[name] = g;
  }
  return blaetter;
}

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
    // Outside the year.
    dienst(marien, a, ms(2023, 12, 31, 20), "12,5");
    dienst(jakob, a, ms(2025, 1, 1, 0, 30), "8");
  }
  test::FakeHost host;
  host.app.setAktuelleBenutzerNr(clara);
  JahresUebersichtState uebersicht(host, host.app, 2024);
  ASSERT_EQ(uebersicht.zeitraumText(), "Jahr 2024");
  ASSERT_EQ(uebersicht.zeilen().size(), 3u);

  const fs::path ordner = test::freshDir("libreoffice");
  const fs::path mappe = ordner / "abrechnung.xlsx";
  {
    ExcelExportState export_(host, host.app);
    for (std::size_t i = 0; i < export_.gemeindeAnzahl(); ++i) export_.setGemeindeChecked(i, true);
    export_.setDatumVon(ms(2024, 1, 1, 0));
    export_.setDatumBis(ms(2025, 1, 1, 0) - 1);
    host.saveAnswers = {mappe.string()};
    export_.saveToExcel();
    ASSERT_EQ(host.snacks.back(), "Excel-Datei nach " + mappe.string() + " gespeichert.");
  }

  const auto gerechnet = nachrechnen(mappe, ordner);
  ASSERT_EQ(gerechnet.size(), 3u) << "LibreOffice hat die Mappe nicht berechnet.";
  for (const auto& zeile : uebersicht.zeilen()) {
    SCOPED_TRACE(zeile.name);
    const auto it = gerechnet.find(abrechnungsBlattName(zeile.name));
    ASSERT_NE(it, gerechnet.end());
    const Gerechnet& lo = it->second;
    EXPECT_EQ(static_cast<double>(zeile.anzahl), lo.anzahl);
    EXPECT_NEAR(zeile.stunden, lo.stunden, 1e-9);
    ASSERT_TRUE(zeile.betrag);
    EXPECT_EQ(JahresUebersichtState::cent(*zeile.betrag), std::llround(lo.betrag * 100));
    EXPECT_NEAR(zeile.km, lo.km, 1e-9);
  }
  EXPECT_EQ(JahresUebersichtState::euro(*uebersicht.zeilen().at(2).betrag), "35,18\u00a0€");
  host.app.setAktuelleBenutzerNr(std::nullopt);
}

}  // namespace
}  // namespace orvel
