// Long work runs on the window's worker: the window answers while it runs, shows its progress
// with "Abbrechen", and a cancelled export leaves nothing on the disk.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "fixture_db.h"
#include "progress_strip.h"
#include "screens/kalender/kalender_import_state.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDienste = 500'000;
constexpr int kGemeinden = 12;
// Waits only: what is measured here is that things happen, never how fast.
constexpr int kLangeMs = 600'000;

class LangeArbeitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  // Clara, twelve parishes, and half a million services spread over them, an hour each, one
  // every two hours from 2020 on; written in one statement so that the fixture takes seconds.
  static void legeVieleDiensteAn() {
    db::Connection db = verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    std::vector<std::int64_t> gemeinden;
    for (int i = 1; i <= kGemeinden; ++i) {
      gemeinden.push_back(fuegeGemeindeEin(db, "Gemeinde " + std::to_string(i), "5"));
    }
    const auto entgelt = fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 2.0, 1);
    const std::int64_t beginn = toEpochMillis(LocalDateTime{2020, 1, 5, 10, 0});
    db.execute("BEGIN");
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?)"
        " INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis,"
        " stundenGenau, km, bemerkung)"
        " SELECT ?, ? + i % ?, ?, ? + i * 7200000, ? + i * 7200000 + 3600000, 3600000, '5', ''"
        " FROM n",
        {std::int64_t{kDienste}, clara, gemeinden.front(), std::int64_t{kGemeinden}, entgelt,
         beginn, beginn});
    db.execute("COMMIT");
    ASSERT_EQ(zaehle(db, "Dienste"), kDienste);
  }

  // A key as the display delivers it: queued, so that only a main loop that runs handles it.
  void tasteUeberDieSchleife(Gtk::Widget& widget, guint keyval) {
    widget.grab_focus();
    for (auto type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = tastenEreignis(type, keyval);
      gdk_display_put_event(gdk_display_get_default(), event);
      gdk_event_free(event);
    }
  }

  std::vector<std::string> meldungen() { return app->snackBar().history(); }
};

TEST_F(LangeArbeitTest, AbrechnungVonHalbMillionDienstenZeigtFortschrittUndLaesstSichAbbrechen) {
  ASSERT_NO_FATAL_FAILURE(legeVieleDiensteAn());
  starteApp();
  klicke("Export-Menü öffnen");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Export nach Excel"); })) << sichtbareTexte();
  klicke("Export nach Excel");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Gemeinde 12"); }, kLangeMs)) << sichtbareTexte();
  for (int i = 1; i <= kGemeinden; ++i) {
    auto* box = dynamic_cast<Gtk::CheckButton*>(finde("Gemeinde " + std::to_string(i)));
    ASSERT_NE(box, nullptr) << i;
    klicke(*box);
  }

  const fs::path ordner = freshDir("lange_arbeit");
  speichern->answer = (ordner / "abrechnung.xlsx").string();
  ProgressStrip& strip = app->progressStrip();
  ASSERT_FALSE(strip.showing());
  klicke("Daten exportieren");
  ASSERT_TRUE(warteBis([&] { return strip.showing(); }, kLangeMs));
  EXPECT_TRUE(strip.bar().is_visible());
  bildSpeichern("fortschritt");
  EXPECT_TRUE(meldungen().empty()) << meldungen().back();
  Gtk::Widget* exportieren = finde("Daten exportieren");
  ASSERT_NE(exportieren, nullptr);
  EXPECT_FALSE(exportieren->is_sensitive()) << "one export at a time";

  // While the statement is made, a key on the window still reaches the check box.
  auto* erste = dynamic_cast<Gtk::CheckButton*>(finde("Gemeinde 1"));
  ASSERT_NE(erste, nullptr);
  ASSERT_TRUE(erste->get_active());
  tasteUeberDieSchleife(*erste, GDK_KEY_space);
  ASSERT_TRUE(warteBis([&] { return !erste->get_active(); }, kLangeMs));
  EXPECT_TRUE(app->worker().busy()) << "the export ended before the key was handled";
  EXPECT_TRUE(meldungen().empty());

  klicke(ProgressStrip::kAbbrechen);
  ASSERT_TRUE(warteBis([&] { return !meldungen().empty(); }, kLangeMs));
  EXPECT_EQ(meldungen(), std::vector<std::string>{"Abbruch."});
  EXPECT_TRUE(warteBis([&] { return !strip.showing(); }));
  // Neither the statement nor a temporary file of it.
  EXPECT_TRUE(fs::is_empty(ordner));
  EXPECT_FALSE(app->worker().busy());
  EXPECT_TRUE(exportieren->is_sensitive());

  // Once more, up to the writing of the file: "Abbrechen" there leaves neither the file nor
  // its temporary one.
  ASSERT_TRUE(speichern->titles.empty());
  klicke("Daten exportieren");
  ASSERT_TRUE(
      warteBis([&] { return !speichern->titles.empty() || meldungen().size() > 1; }, kLangeMs));
  ASSERT_EQ(meldungen().size(), 1u) << meldungen().back();
  ASSERT_TRUE(warteBis([&] { return strip.showing() || meldungen().size() > 1; }, kLangeMs));
  ASSERT_EQ(meldungen().size(), 1u) << meldungen().back();
  klicke(ProgressStrip::kAbbrechen);
  ASSERT_TRUE(warteBis([&] { return meldungen().size() > 1; }, kLangeMs));
  EXPECT_EQ(meldungen().back(), "Abbruch.");
  EXPECT_TRUE(fs::is_empty(ordner));
}

// A plan of 20,000 occurrences: read on the worker, and the preview lists every one of them
// while it draws only those in view.
TEST_F(LangeArbeitTest, KalendervorschauMitZwanzigtausendTerminen) {
  {
    db::Connection db = verbindung();
    fuegeBenutzerEin(db, "Clara", 1);
    fuegeGemeindeEin(db, "St. Marien", "5", "", 1);
    fuegeEntgeltEin(db, "A", "Gottesdienst", 1.0, 1);
  }
  constexpr int kTermine = 20'000;
  const fs::path datei = freshDir("lange_vorschau") / "plan.ics";
  {
    std::ofstream aus(datei, std::ios::binary);
    aus << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Plan//DE\r\n";
    for (int i = 0; i < kTermine; ++i) {
      char beginn[32];
      // One an hour from 6 to 22 o'clock, day after day from January 2024 on.
      const int tag = i / 16, stunde = 6 + i % 16;
      std::snprintf(beginn, sizeof beginn, "%04d%02d%02dT%02d0000", 2024 + tag / 336,
                    tag / 28 % 12 + 1, tag % 28 + 1, stunde);
      aus << "BEGIN:VEVENT\r\nUID:plan-" << i << "\r\nDTSTART;TZID=Europe/Berlin:" << beginn
          << "\r\nDURATION:PT1H\r\nSUMMARY:Gottesdienst " << i % 7 << "\r\nLOCATION:St. Marien\r\n"
          << "END:VEVENT\r\n";
    }
    aus << "END:VCALENDAR\r\n";
  }
  starteApp();
  klicke("Export-Menü öffnen");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Dienste aus Kalender übernehmen…"); }));
  klicke("Dienste aus Kalender übernehmen…");
  ASSERT_TRUE(warteBis([&] { return sichtbar(KalenderImportState::kDateiWaehlen); }));
  ASSERT_NO_FATAL_FAILURE(setzeTag(KalenderImportState::kZeitraumVon, 2024, 1, 1));
  ASSERT_NO_FATAL_FAILURE(setzeTag(KalenderImportState::kZeitraumBis, 2030, 1, 1));
  oeffnen->datei = datei.string();
  klicke(KalenderImportState::kDateiWaehlen);
  Gtk::TreeView* liste = nullptr;
  ASSERT_TRUE(warteBis(
      [&] {
        liste = findeTyp<Gtk::TreeView>("Vorschau");
        return liste && liste->get_model() &&
               liste->get_model()->children().size() == static_cast<std::size_t>(kTermine);
      },
      kLangeMs))
      << sichtbareTexte();
  EXPECT_FALSE(app->worker().busy());
  const auto zeilen = zellTexte(*liste);
  ASSERT_EQ(zeilen.size(), static_cast<std::size_t>(kTermine));
  EXPECT_EQ(zeilen.front()[2], "Gottesdienst 0");
  EXPECT_EQ(zeilen.front()[4], "St. Marien");
  EXPECT_EQ(zeilen.back()[2], "Gottesdienst " + std::to_string((kTermine - 1) % 7));
}

}  // namespace
}  // namespace orvel::test
