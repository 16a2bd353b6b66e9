#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../unit/pdf_poppler.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "navigator.h"
#include "screens/jahres_uebersicht_state.h"
#include "screens/routen.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/zeit.h"
#include "widgets/monats_diagramm.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;
using State = JahresUebersichtState;

// Whole hours only, the minute is fixed at 0. The values are local time, like the dates the screen
// prints.
std::int64_t ms(int jahr, int monat, int tag, int stunde) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

class JahresUebersichtTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Comes after the base set-up because GTK's settings object needs a running display. Without
    // animations the short pumps in the tests don't end in the middle of a transition.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  // Clara (20 € an hour) served St. Marien twice in March 2024 and St. Jakob once in May,
  // where the kilometres were typed as a word; and once in 2023.
  void legeDiensteAn() {
    db::Connection db = test::verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    // The insert above passes no hourly rate, and the amounts are hours times this rate.
    db.execute("UPDATE Benutzer SET stundenSatz = 20 WHERE benutzer_id = ?", {clara});
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    const auto jakob = fuegeGemeindeEin(db, "St. Jakob", "8");
    const auto a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    const auto c = fuegeEntgeltEin(db, "C", "Predigtgottesdienst", 2.0);
    // Paid hours come from the group (A 3.0, C 2.0), not from the one hour between begin and end.
    // St. Marien therefore has 3 + 2 = 5,00 hours, times 20 = 100,00 €; St. Jakob has 2,00 hours
    // and 40,00 € in 2024.
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11), "12,5");
    fuegeDienstEin(db, clara, marien, c, ms(2024, 3, 10, 10), ms(2024, 3, 10, 11), "12,5");
    // "acht" can't be read as a number: the service still counts with its hours and pay, but adds
    // no kilometres, and the parish's own "8" does not step in. The year's sum stays at 12,5 +
    // 12,5 = 25.
    fuegeDienstEin(db, clara, jakob, c, ms(2024, 5, 5, 10), ms(2024, 5, 5, 11), "acht");
    fuegeDienstEin(db, clara, jakob, a, ms(2023, 5, 5, 10), ms(2023, 5, 5, 11), "8");
  }

  // An ASSERT in here ends just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  void oeffneAusDemMenue() {
    klicke("Export-Menü öffnen");
    ASSERT_TRUE(warteBis([&] { return sichtbar("Jahresübersicht"); })) << sichtbareTexte();
    klicke("Jahresübersicht");
    ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
    // The figures are read on the worker.
    ASSERT_TRUE(warteBis([&] { return !sichtbar(JahresUebersichtState::kLaedt); }));
    pump(50);
  }

  // The history holds messages with the full path, while the text on display shortens the home
  // folder.
  std::vector<std::string> meldungen() { return app->snackBar().history(); }
};

TEST_F(JahresUebersichtTest, AusDemMenueZeigtZahlenUndMonateMitDenPfeiltasten) {
  legeDiensteAn();
  starteApp();
  // Fixed before the screen opens, since the year it starts with depends on today. 2026 has no
  // services, so 2024 comes up whenever the test runs.
  app->app().uhr().stelle(LocalDateTime{2026, 5, 1, 12, 0});
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue());
  // No service in the current year: the newest year is shown.
  for (const char* text : {"Jahresübersicht", "St. Marien", "St. Jakob", "Summe", "100,00\u00a0€",
                           "40,00\u00a0€", "25", "3", "7,00", "140,00\u00a0€",
                           "Die Kilometerangabe „acht“ beim Dienst vom 05.05.2024 für „St. "
                           "Jakob“ ist keine Zahl.",
                           // Two services of 12,5 km, there and back, no rate.
                           "Fahrten\nSt. Jakob: 0 Dienste mit km, 0 km gefahren, kein "
                           "Kilometergeld\nSt. Marien: 2 Dienste mit km, 50 km gefahren, kein "
                           "Kilometergeld\nSumme: 2 Dienste mit km, 50 km gefahren, kein "
                           "Kilometergeld",
                           // The allowance of 2024 over both parishes.
                           "Übungsleiterfreibetrag", "Anteil am Freibetrag",
                           "Freibetrag 3.000,00\u00a0€: genutzt 140,00\u00a0€ (5 %), frei "
                           "2.860,00\u00a0€"}) {
    // The allowance line follows from the total: 140 of 3.000 is 4,67 %, shown as 5 %, and 3.000 -
    // 140 leaves 2.860.
    EXPECT_TRUE(sichtbar(text)) << text << "\n" << sichtbareTexte();
  }

  // The pointer is kept for the whole test because the chart's accessible name grows by the
  // selected month, as checked below.
  auto* diagramm = findeTyp<MonatsDiagramm>("Dienste je Monat");
  ASSERT_NE(diagramm, nullptr) << sichtbareTexte();
  const std::string beschreibung = diagramm->get_accessible()->get_description();
  EXPECT_NE(beschreibung.find("März 2024: 2 Dienste, 5,00 Stunden – St. Marien 2"),
            std::string::npos)
      << beschreibung;
  // The chart has the focus without a click, so the arrow keys work as soon as the screen is open.
  EXPECT_TRUE(diagramm->has_focus());

  // The first press lands on January, so the third reaches March. One step back is February, a
  // month without services that can be selected all the same.
  taste(*diagramm, GDK_KEY_Right);
  taste(*diagramm, GDK_KEY_Right);
  taste(*diagramm, GDK_KEY_Right);
  EXPECT_TRUE(sichtbar("März 2024: 2 Dienste, 5,00 Stunden – St. Marien 2")) << sichtbareTexte();
  EXPECT_EQ(zugriffsName(*diagramm),
            "Dienste je Monat – März 2024: 2 Dienste, 5,00 Stunden – St. Marien 2");
  taste(*diagramm, GDK_KEY_Left);
  EXPECT_TRUE(sichtbar("Februar 2024: keine Dienste")) << sichtbareTexte();

  // Another year from the chooser.
  auto* wahl = findeTyp<Gtk::ComboBoxText>("Zeitraum");
  ASSERT_NE(wahl, nullptr) << sichtbareTexte();
  EXPECT_EQ(wahl->get_active_text(), "2024");
  // 2023 holds one service of group A: 3 hours times 20 = 60,00 €. The whole period then adds up
  // to 140 + 60 = 200,00 €, with the chart going by years instead of months.
  wahl->set_active_text("2023");
  warteBis([&] { return sichtbar("60,00\u00a0€"); });
  EXPECT_TRUE(sichtbar("60,00\u00a0€")) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("St. Marien")) << sichtbareTexte();
  wahl->set_active_text("Gesamter Zeitraum");
  warteBis([&] { return sichtbar("200,00\u00a0€"); });
  EXPECT_TRUE(sichtbar("Dienste je Jahr")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("200,00\u00a0€")) << sichtbareTexte();
}

// With an empty database the screen still opens, but shows a sentence in place of the chart and
// the PDF button.
TEST_F(JahresUebersichtTest, OhneBenutzerEinSatzPerTastenkuerzel) {
  starteApp();
  auto* fensterWidget = static_cast<Gtk::Widget*>(fenster.get());
  taste(*fensterWidget, GDK_KEY_j, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(State::kKeinBenutzer)) << sichtbareTexte();
  EXPECT_FALSE(sichtbar(State::kAlsPdf));
  EXPECT_EQ(findeTyp<MonatsDiagramm>("Dienste je Monat"), nullptr);
}

TEST_F(JahresUebersichtTest, AlsPdfSpeichernSchreibtEineA4Seite) {
  legeDiensteAn();
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue());
  const fs::path ziel = freshDir("jahr_ui") / "jahr.pdf";
  speichern->answer = ziel.string();
  klicke(State::kAlsPdf);
  ASSERT_TRUE(warteBis([&] { return !meldungen().empty(); }));
  EXPECT_EQ(meldungen().back(), "PDF-Datei in " + ziel.string() + " gespeichert.");
  // Comparing the whole list also proves that the dialog asked for a name exactly once. The name
  // carries the year on screen.
  EXPECT_EQ(speichern->names, std::vector<std::string>{"jahresuebersicht_2024.pdf"});

  const std::string info = pdfInfo(ziel);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
  // Runs of spaces between the columns shrink to one, so a table row can be searched as a single
  // string: name, services, hours, amount.
  const std::string text = einfacheLeerzeichen(pdfText(ziel));
  for (const char* stueck :
       {"Jahresübersicht – Jahr 2024", "Clara", "St. Marien 2 5,00 100,00", "Summe 3 7,00 140,00",
        "Dienste je Monat", "Dienste je Vergütungsgruppe",
        "„acht“ beim Dienst vom 05.05.2024 für „St. Jakob“ ist keine Zahl."}) {
    EXPECT_NE(text.find(stueck), std::string::npos) << stueck << "\nin: " << text;
  }
}

// The message after an export belongs to the screen that raised it: it covers none of the
// screen's rows (the "Summe" row included), names the home folder as "~", and does not
// travel along to the next screen opened.
TEST_F(JahresUebersichtTest, MeldungVerdecktNichtsUndBleibtBeiIhrerSeite) {
  legeDiensteAn();
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue());
  const char* home = std::getenv("HOME");
  // Building a path from a null pointer is undefined, so the test has to stop here if HOME is not
  // set.
  ASSERT_NE(home, nullptr);
  const fs::path ziel = fs::path(home) / "jahr.pdf";
  speichern->answer = ziel.string();
  klicke(State::kAlsPdf);
  ASSERT_TRUE(warteBis([&] { return !app->snackBar().currentText().empty(); }));
  // Positions are measured next, so the layout gets time to settle with the message in it.
  pump(300);
  EXPECT_EQ(meldungen().back(), "PDF-Datei in " + ziel.string() + " gespeichert.");
  EXPECT_EQ(app->snackBar().currentText(), "PDF-Datei in ~/jahr.pdf gespeichert.");
  // Below every row of the screen, the buttons' bar included.
  int meldungOben = 0, x = 0;
  // Message and widgets are both converted to window coordinates; otherwise their heights could
  // not be compared. The x value is not used.
  app->snackBar().translate_coordinates(*fenster, 0, 0, x, meldungOben);
  auto* summe = findeTyp<Gtk::Label>("Summe");
  ASSERT_NE(summe, nullptr) << sichtbareTexte();
  Gtk::Widget* knopf = findeTyp<Gtk::Button>(State::kAlsPdf);
  for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(summe), knopf}) {
    ASSERT_NE(w, nullptr);
    int y = 0;
    w->translate_coordinates(*fenster, 0, 0, x, y);
    // A widget that is not mapped has no place on screen, so its position would say nothing.
    if (w->get_mapped()) {
      EXPECT_LE(y + w->get_allocated_height(), meldungOben) << zugriffsName(*w);
    }
  }
  // Back on the main screen, and on to the about page: the message stays behind.
  app->navigator().back();
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  app->navigator().push(routen::kGotoUeberMich, {});
  pump(100);
  // The message was still showing before the screen was left, so an empty text here means that
  // leaving took it away.
  EXPECT_EQ(app->snackBar().currentText(), "");
}

}  // namespace
}  // namespace orvel::test
