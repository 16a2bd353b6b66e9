// Statements across rate changes, worked out by hand, recomputed by LibreOffice from the
// workbook the export screen writes, and compared with the year overview per employer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "daten/benutzer_repository.h"
#include "daten/jahres_uebersicht_abfrage.h"
#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "gelesene_mappe.h"
#include "libreoffice_nachrechnen.h"
#include "reports/verguetung.h"
#include "screens/benutzer/benutzer_add_seite_state.h"
#include "screens/export/excel_export_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "util/deutsche_zahlen.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde = 10, int minute = 0) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, minute});
}

// LibreOffice's value total per sheet ("<workbook>/<sheet>"): the statement's own sum cell.
std::map<std::string, double> nachgerechneteSummen(const std::vector<fs::path>& mappen,
                                                   const fs::path& ordner) {
  std::map<std::string, double> summen;
  for (const auto& [name, blatt] : test::nachrechnen(mappen, ordner)) summen[name] = blatt.summe;
  return summen;
}

// Clara: 20,00 € until 14.03.2026, 22,50 € from 15.03., 25,00 € from 01.10.; today is
// 4 January 2027. Items: A 2 hours, B 1,5 hours, V 0,75 hours.
//
// St. Marien                                  St. Jakob
//   01.03. A  2    × 20,00 = 40,00               10.01. V 0,75 × 20,00 = 15,00
//   14.03. B  1,5  × 20,00 = 30,00 (23:30)       21.06. B 1,5  × 22,50 = 33,75
//   15.03. V  0,75 × 22,50 = 16,875 (00:30)      30.06. V 0,75 × 22,50 = 16,875 (20:00)
//   05.04. A  2    × 22,50 = 45,00               01.07. A 2    × 22,50 = 45,00
//   30.09. B  1,5  × 22,50 = 33,75 (18:00)       31.12. B 1,5  × 25,00 = 37,50 (17:00)
//   01.10. V  0,75 × 25,00 = 18,75 (09:00)
//   24.12. A  2    × 25,00 = 50,00 (23:00)
//
//                   St. Marien           St. Jakob
//   January–June    131,875 → 131,88     65,625 → 65,63
//   July–December   102,50               82,50
//   April–September  78,75               95,625 → 95,63
//   the year        234,375 → 234,38    148,125 → 148,13
class AbrechnungStundensaetzeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    daten::Benutzer b;
    b.name = "Clara";
    b.vorname = "Clara";
    b.nachname = "Muster";
    b.pruefung = "C-Prüfung";
    b.strasse = "Domplatz 1";
    b.ort = "12345 Orvel";
    b.stundenSatz = 20.0;
    clara = daten::BenutzerRepository(host.app.database()).einfuegen(b);
    db::Connection db = test::verbindung();
    marien = test::fuegeGemeindeEin(db, "St. Marien");
    jakob = test::fuegeGemeindeEin(db, "St. Jakob");
    const auto a = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 2.0);
    const auto b15 = test::fuegeEntgeltEin(db, "B", "Andacht", 1.5);
    const auto v = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.75);
    const auto dienst = [&](std::int64_t wo, std::int64_t was, std::int64_t von) {
      test::fuegeDienstEin(db, clara, wo, was, von, von + 3600000, "");
    };
    dienst(marien, a, ms(2026, 3, 1));
    dienst(marien, b15, ms(2026, 3, 14, 23, 30));
    dienst(marien, v, ms(2026, 3, 15, 0, 30));
    dienst(marien, a, ms(2026, 4, 5));
    dienst(marien, b15, ms(2026, 9, 30, 18));
    dienst(marien, v, ms(2026, 10, 1, 9));
    dienst(marien, a, ms(2026, 12, 24, 23));
    dienst(jakob, v, ms(2026, 1, 10));
    dienst(jakob, b15, ms(2026, 6, 21));
    dienst(jakob, v, ms(2026, 6, 30, 20));
    dienst(jakob, a, ms(2026, 7, 1));
    dienst(jakob, b15, ms(2026, 12, 31, 17));
    host.app.setAktuelleBenutzerNr(clara);
    satzAendern("22.5", "15.03.2026");
    satzAendern("25", "01.10.2026");
    host.app.uhr().stelle(LocalDateTime{2027, 1, 4, 9, 0});
  }
  void TearDown() override { host.app.setAktuelleBenutzerNr(std::nullopt); }

  void satzAendern(const std::string& satz, const std::string& ab) {
    BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), clara);
    form.initState();
    form.setText(BenutzerFeld::stundenSatz, satz);
    ASSERT_TRUE(form.satzGeaendert());
    form.setSatzAbText(ab);
    ASSERT_TRUE(form.speichern());
    // Saving closed the form's screen.
    host.mounted = true;
  }

  // The statement of both employers for the period, saved to `datei`.
  void exportieren(ExcelExportState& seite, std::int64_t von, std::int64_t bis,
                   const fs::path& datei) {
    for (std::size_t i = 0; i < seite.gemeindeAnzahl(); ++i) seite.setGemeindeChecked(i, true);
    seite.setDatumVon(von);
    seite.setDatumBis(bis);
    host.saveAnswers = {datei.string()};
    seite.saveToExcel();
    ASSERT_EQ(host.snacks.back(), "Excel-Datei nach " + datei.string() + " gespeichert.");
  }

  // What the year overview's services give one employer in a period, by the pay rule.
  std::int64_t uebersichtCent(std::int64_t gemeinde, std::int64_t von, std::int64_t bis) {
    Verguetung::JeDienstgeber verguetung;
    for (const UebersichtDienst& d :
         JahresUebersichtAbfrage(host.app.database()).dienste(clara, 2026)) {
      if (d.gemeindeNr == gemeinde && d.beginn >= von && d.beginn < bis) {
        verguetung.dazu(d.stunden, d.satz);
      }
    }
    return verguetung.betrag().value_or(Geld()).cent();
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t clara = 0, marien = 0, jakob = 0;
};

TEST_F(AbrechnungStundensaetzeTest, VonHandGerechnetVonLibreOfficeNachgerechnet) {
  if (!fs::exists("/usr/bin/soffice")) {
    GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert.";
  }
  struct Zeitraum {
    const char* name;
    std::int64_t von, bis;
    std::int64_t marienCent, jakobCent;
    std::string hinweis;
  };
  const std::string e20 = euroText(2000), e22 = euroText(2250), e25 = euroText(2500);
  const std::vector<Zeitraum> zeitraeume{
      {"erstes Halbjahr", ms(2026, 1, 1, 0), ms(2026, 6, 30, 0), 13188, 6563,
       e20 + " bis 14.03.2026, " + e22 + " ab 15.03.2026"},
      // The end picked at 03:55 still holds the services at 17:00 and 23:00 of its days.
      {"zweites Halbjahr", ms(2026, 7, 1, 12), ms(2026, 12, 31, 3, 55), 10250, 8250,
       e22 + " vom 15.03.2026 bis 30.09.2026, " + e25 + " ab 01.10.2026"},
      {"April bis September", ms(2026, 4, 1, 0), ms(2026, 9, 30, 23, 59), 7875, 9563,
       e22 + " vom 15.03.2026 bis 30.09.2026"},
      {"das Jahr", ms(2026, 1, 1, 0), ms(2026, 12, 31, 23, 59), 23438, 14813,
       e20 + " bis 14.03.2026, " + e22 + " vom 15.03.2026 bis 30.09.2026, " + e25 +
           " ab 01.10.2026"},
  };
  const fs::path ordner = test::freshDir("stundensaetze");
  std::vector<fs::path> mappen;
  for (std::size_t i = 0; i < zeitraeume.size(); ++i) {
    const Zeitraum& z = zeitraeume[i];
    SCOPED_TRACE(z.name);
    ExcelExportState seite(host, host.app);
    const fs::path datei = ordner / ("abrechnung-" + std::to_string(i) + ".xlsx");
    exportieren(seite, z.von, z.bis, datei);
    EXPECT_EQ(seite.satzWechselHinweis(),
              std::string("Die Dienste werden mit dem Stundensatz ihres Tages berechnet: ") +
                  z.hinweis + ".");
    mappen.push_back(datei);
  }
  const auto summen = nachgerechneteSummen(mappen, ordner);
  ASSERT_EQ(summen.size(), 2 * zeitraeume.size()) << "LibreOffice hat die Mappen nicht berechnet.";

  for (std::size_t i = 0; i < zeitraeume.size(); ++i) {
    const Zeitraum& z = zeitraeume[i];
    SCOPED_TRACE(z.name);
    // The whole days of the period: from the first day's midnight to the next after the last.
    const auto ende = fromEpochMillis(z.bis);
    const auto anfang = fromEpochMillis(z.von);
    const std::int64_t von = toEpochMillis({anfang->year, anfang->month, anfang->day}),
                       bis = toEpochMillis({ende->year, ende->month, ende->day + 1});
    for (const auto& [gemeinde, blatt, cent] : {std::tuple{marien, "St. Marien", z.marienCent},
                                                std::tuple{jakob, "St. Jakob", z.jakobCent}}) {
      SCOPED_TRACE(blatt);
      const double lo = summen.at(std::to_string(i) + "/" + blatt);
      EXPECT_EQ(std::llround(lo * 100), cent);
      EXPECT_EQ(uebersichtCent(gemeinde, von, bis), cent);
    }
  }

  // The year's statement equals the overview's rows for the year.
  host.app.uhr().stelle(LocalDateTime{2026, 12, 31, 23, 59});
  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_EQ(uebersicht.zeilen().size(), 2u);
  for (const auto& zeile : uebersicht.zeilen()) {
    ASSERT_TRUE(zeile.betrag);
    EXPECT_EQ(std::llround(summen.at("3/" + zeile.name) * 100), zeile.betrag->cent()) << zeile.name;
  }
}

// The first half-year's statement as the parish reads it: the rate of each row's day.
TEST_F(AbrechnungStundensaetzeTest, ZeilenVerweisenAufDenSatzIhresTages) {
  ExcelExportState seite(host, host.app);
  const fs::path datei = test::freshDir("stundensaetze-zellen") / "halbjahr.xlsx";
  exportieren(seite, ms(2026, 1, 1, 0), ms(2026, 6, 30, 23, 59), datei);
  const auto mappe = test::GeleseneMappe::lesen(datei);
  const auto& marien = mappe.blatt("St. Marien");
  EXPECT_EQ(marien.zelle("G2").zahl(), 2026);
  EXPECT_FALSE(marien.hat("G3"));
  EXPECT_EQ(marien.zelle("G5").zahl(), 20);
  EXPECT_EQ(marien.zelle("F7").wert, "ab 15.03.2026:");
  EXPECT_EQ(marien.zelle("G7").zahl(), 22.5);
  EXPECT_FALSE(marien.hat("F8"));
  // A: 01.03., 05.04.; B: 14.03. at 23:30; V: 15.03. at 00:30.
  EXPECT_EQ(marien.zelle("F12").wert, "=E12*$G$5");
  EXPECT_EQ(marien.zelle("F13").wert, "=E13*$G$7");
  EXPECT_EQ(marien.zelle("F14").wert, "=E14*$G$5");
  EXPECT_EQ(marien.zelle("F15").wert, "=E15*$G$7");
  EXPECT_EQ(marien.zelle("F16").wert, "=ROUND(SUM(F12:F15),2)");
  EXPECT_DOUBLE_EQ(std::stod(marien.zelle("F16").ergebnis), 131.88);
  // St. Jakob's first service is at the old rate too; its later ones at the middle one.
  const auto& jakob = mappe.blatt("St. Jakob");
  EXPECT_EQ(jakob.zelle("G5").zahl(), 20);
  EXPECT_EQ(jakob.zelle("G7").zahl(), 22.5);
  // A month alone names it.
  exportieren(seite, ms(2026, 12, 1, 0), ms(2026, 12, 31, 23, 59), datei);
  const auto dezember = test::GeleseneMappe::lesen(datei).blatt("St. Marien");
  EXPECT_EQ(dezember.zelle("G2").zahl(), 2026);
  EXPECT_EQ(dezember.zelle("G3").wert, "Dezember");
  EXPECT_EQ(dezember.zelle("G5").zahl(), 25);
}

// What a program prints of one page of a PDF file.
std::string seitenText(const fs::path& pdf, int seite) {
  const std::string befehl = "pdftotext -layout -f " + std::to_string(seite) + " -l " +
                             std::to_string(seite) + " '" + pdf.string() + "' -";
  std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), &pclose);
  std::string text;
  char puffer[4096];
  while (rohr && fgets(puffer, sizeof puffer, rohr.get())) text += puffer;
  return text;
}

std::string ersteZeile(const std::string& text) {
  std::istringstream zeilen(text);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    const auto anfang = zeile.find_first_not_of(" \f");
    if (anfang != std::string::npos) return zeile.substr(anfang);
  }
  return "";
}

// A year of weekly services across both changes, printed by LibreOffice: one page wide in
// portrait, the head row on every page, the signature block never at the top of a page.
TEST_F(AbrechnungStundensaetzeTest, DruckEinerLangenAbrechnung) {
  if (!fs::exists("/usr/bin/soffice") || !fs::exists("/usr/bin/pdftotext")) {
    GTEST_SKIP() << "LibreOffice oder pdftotext ist nicht installiert.";
  }
  {
    db::Connection db = test::verbindung();
    const auto v = test::fuegeEntgeltEin(db, "C", "Wochengottesdienst", 1.0);
    for (int woche = 0; woche < 52; ++woche) {
      const std::int64_t von = ms(2026, 1, 7 + 7 * woche, 19);
      test::fuegeDienstEin(db, clara, marien, v, von, von + 3600000, "");
    }
  }
  const fs::path ordner = test::freshDir("stundensaetze-druck");
  ExcelExportState seite(host, host.app);
  for (std::size_t i = 0; i < seite.gemeindeAnzahl(); ++i) {
    if (seite.gemeindeName(i) == "St. Marien") seite.setGemeindeChecked(i, true);
  }
  seite.setDatumVon(ms(2026, 1, 1, 0));
  seite.setDatumBis(ms(2026, 12, 31, 0));
  const fs::path mappe = ordner / "abrechnung-2026.xlsx";
  host.saveAnswers = {mappe.string()};
  seite.saveToExcel();
  ASSERT_EQ(host.snacks.back(), "Excel-Datei nach " + mappe.string() + " gespeichert.");

  const std::string befehl = "cd '" + ordner.string() + "' && HOME='" + ordner.string() +
                             "' soffice -env:UserInstallation=file://" + ordner.string() +
                             "/profil --headless --norestore --convert-to pdf --outdir '" +
                             ordner.string() + "' '" + mappe.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(befehl.c_str()), 0);
  const fs::path pdf = ordner / "abrechnung-2026.pdf";
  ASSERT_TRUE(fs::exists(pdf));

  // 59 entries, the heading and the signature: two pages of A4.
  std::vector<std::string> seiten;
  for (int i = 1; i <= 6; ++i) {
    const std::string text = seitenText(pdf, i);
    if (text.find_first_not_of(" \n\f") == std::string::npos) break;
    seiten.push_back(text);
  }
  ASSERT_EQ(seiten.size(), 2u);
  EXPECT_NE(seiten[0].find("Organistenabrechnung für:"), std::string::npos) << seiten[0];
  EXPECT_NE(seiten[0].find("ab 01.10.2026:"), std::string::npos) << seiten[0];
  for (std::size_t i = 0; i < seiten.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // Every page holds all columns, from the date to the kilometres: one page wide.
    EXPECT_NE(seiten[i].find("Datum"), std::string::npos) << seiten[i];
    EXPECT_NE(seiten[i].find("Art des Gottesdienstes"), std::string::npos) << seiten[i];
    EXPECT_NE(seiten[i].find("km"), std::string::npos) << seiten[i];
    const std::string oben = ersteZeile(seiten[i]);
    EXPECT_NE(oben.rfind("Für die Richtigkeit", 0), 0u) << oben;
    EXPECT_NE(oben.rfind("Unterschrift", 0), 0u) << oben;
    EXPECT_NE(oben.rfind("___", 0), 0u) << oben;
  }
  // The signature stands with the sum and at least one entry.
  EXPECT_NE(seiten.back().find("Summe:"), std::string::npos);
  EXPECT_NE(seiten.back().find("Für die Richtigkeit:"), std::string::npos);
  EXPECT_NE(seiten.back().find("Unterschrift Pfarrer/Pfarrerin"), std::string::npos);
}

}  // namespace
}  // namespace orvel
