#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/feste_zeitzone.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "navigator.h"
#include "screens/kalender/kalender_export_state.h"
#include "screens/kalender/kalender_import_state.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

// As a member, the zone is in force before SetUp turns local times into timestamps, and stays so
// until the test is over.
class KalenderSeitenTest : public UiTest {
 protected:
  // The services are written and read in German local time, whatever the machine's zone.
  FesteZeitzone _zone{"Europe/Berlin"};

  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection db = test::verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    // Has no service of its own; the import test looks for this parish in the preview.
    fuegeGemeindeEin(db, "Ev. Kirche Birkenfeld", "8");
    fuegeEntgeltEin(db, "B", "Gottesdienst", 2.5);
    const auto abendmahl = fuegeEntgeltEin(db, "A", "Gottesdienst mit Abendmahl", 3.0);
    fuegeDienstEin(db, clara, marien, abendmahl, toEpochMillis({2024, 3, 3, 10, 0}),
                   toEpochMillis({2024, 3, 3, 11, 0}), "12,5", "mit Chor");
  }

  void oeffne(const char* eintrag) {
    klicke("Export-Menü öffnen");
    ASSERT_TRUE(warteBis([&] { return sichtbar(eintrag); })) << sichtbareTexte();
    klicke(eintrag);
    ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
    pump(50);
  }

  // Counts in the database rather than on screen, so a test can tell stored services from a mere
  // message.
  std::int64_t dienste() {
    db::Connection db = test::verbindung();
    return zaehle(db, "Dienste");
  }

  // What the preview's cells show, row by row.
  std::string vorschauTexte() {
    // The list may not be there yet. An empty result lets a waiting caller simply try again.
    auto* liste = findeTyp<Gtk::TreeView>("Vorschau");
    if (!liste) return {};
    std::string texte;
    for (const auto& zeile : zellTexte(*liste)) {
      // The brackets mark where a cell ends, so a search for "[Ev. Kirche Birkenfeld]" matches the
      // full cell and not part of a longer text.
      for (const std::string& text : zeile) texte += "[" + text + "] ";
      texte += "\n";
    }
    return texte;
  }
};

// A year's plan from a file becomes services in a few clicks, a second load offers nothing.
TEST_F(KalenderSeitenTest, ImportVorschauUndUebernehmen) {
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffne("Dienste aus Kalender übernehmen…"));
  EXPECT_EQ(app->navigator().topRoute(), routen::kGotoKalenderImport);
  // The expected entries lie in January and February 2024, so the period has to begin before them.
  ASSERT_NO_FATAL_FAILURE(setzeTag(KalenderImportState::kZeitraumVon, 2024, 1, 1));
  pump(50);
  oeffnen->datei = std::string(ORVEL_SOURCE_DIR) + "/tests/kalender/google_utc.ics";
  klicke(KalenderImportState::kDateiWaehlen);
  ASSERT_TRUE(warteBis([&] {
    return vorschauTexte().find("[Ev. Kirche Birkenfeld]") != std::string::npos;
  })) << sichtbareTexte()
      << vorschauTexte();
  EXPECT_EQ(oeffnen->patterns.back(), "*.ics");
  bildSpeichern("kalender_vorschau");
  const std::string texte = vorschauTexte();
  for (const char* text : {"So., 7. Jan. 2024", "10:00–11:00", "So., 4. Feb. 2024"}) {
    EXPECT_NE(texte.find(text), std::string::npos) << text << "\n" << texte;
  }
  // 21 January must not be offered, although dates before and after it are.
  EXPECT_EQ(texte.find("21. Jan."), std::string::npos) << texte;

  // The set-up has already stored one service, so the check is on the increase of four and not on
  // the total.
  const std::int64_t vorher = dienste();
  klicke(KalenderImportState::kUebernehmen);
  ASSERT_TRUE(warteBis([&] { return dienste() == vorher + 4; }));
  EXPECT_TRUE(warteBis([&] { return sichtbar("4 Dienste übernommen."); })) << sichtbareTexte();
  // The preview is judged anew after the takeover, without choosing the file again: the same four
  // entries now count as already taken over.
  EXPECT_TRUE(warteBis([&] {
    return sichtbareTexte().find("4 Termine sind schon übernommen.") != std::string::npos;
  })) << sichtbareTexte();
}

TEST_F(KalenderSeitenTest, ExportSchreibtEineKalenderdatei) {
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffne("Dienste als Kalender exportieren…"));
  EXPECT_EQ(app->navigator().topRoute(), routen::kGotoKalenderExport);
  // The folder is new, so finding the file there means that this export wrote it.
  const fs::path ziel = test::freshDir("kalender_ui") / "dienste.ics";
  speichern->answer = ziel.string();
  klicke("Daten exportieren");
  ASSERT_TRUE(warteBis([&] { return fs::exists(ziel); })) << sichtbareTexte();
  // Binary mode leaves line ends untouched; calendar files end their lines with \r\n, and the
  // checks below include them.
  std::ifstream in(ziel, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("SUMMARY:Gottesdienst mit Abendmahl\r\n"), std::string::npos);
  // The service stored for 10:00 on 3 March keeps its local time and names its zone, instead of
  // being converted to UTC.
  EXPECT_NE(text.str().find("DTSTART;TZID=Europe/Berlin:20240303T100000\r\n"), std::string::npos)
      << text.str();
  EXPECT_EQ(speichern->names.back(), KalenderExportState::kDateiName);
}

}  // namespace
}  // namespace orvel::test
