/*
 * Drives the main screen through its visible labels and checks both what it shows and what reaches
 * the database. Tests that need rows insert them before starteApp, so the screen finds them when
 * it opens. Stored rows are read back through separate connections, independently of the app's
 * own.
 */
#include "db/connection.h"
#include "fixture_db.h"
#include "ui_harness.h"
#include "util/zeit.h"
#include "widgets/auswahl_liste.h"

namespace orvel::test {
namespace {

class HauptseiteTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Without animations, GTK transitions jump to their end state, so checks do not meet
    // half-finished ones.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  std::string gewaehlt(const std::string& liste) {
    // The name belongs to the inner combo box, so the search climbs to the AuswahlListe around it.
    // Without one the result is empty.
    Gtk::Widget* w = findeTyp<Gtk::ComboBox>(liste);
    while (w && !dynamic_cast<AuswahlListe*>(w)) w = w->get_parent();
    return w ? static_cast<AuswahlListe*>(w)->auswahlText() : "";
  }

  db::Rows dienste() {
    return test::verbindung().select("SELECT * FROM Dienste ORDER BY dienste_id");
  }
};

TEST_F(HauptseiteTest, LeereDatenbankFuehrtDurchDieErstenSchritte) {
  starteApp();
  for (const char* text :
       {"Kein Benutzer angelegt", "Keine Kirchengemeinde angelegt", "Keine Vergütung definiert",
        "Benutzer hinzufügen", "Dienstgeber/Kirchengem. zufügen", "Zufügen", "Import",
        "0 Diensteinsätze verwalten."}) {
    EXPECT_TRUE(sichtbar(text)) << text << "\n" << sichtbareTexte();
  }
  EXPECT_FALSE(sichtbar("Dienstbeginn"));
  // Fails only if both texts show at once; either one alone is accepted.
  EXPECT_FALSE(sichtbar("Speichern") && sichtbar("Entfernungskilometer"));
}

TEST_F(HauptseiteTest, ImportSchreibtDieStandardlisteUndWaehltDenDefaultVor) {
  starteApp();
  klicke("Import");
  auto c = test::verbindung();
  // Counted without waiting: the rows must be written by the time klicke returns, while the screen
  // may catch up later.
  EXPECT_EQ(zaehle(c, "EntgeltTabelle"), 30);
  EXPECT_TRUE(warteBis([&] { return sichtbar("∑ 30 Pauschalvergütung"); })) << sichtbareTexte();
  EXPECT_EQ(gewaehlt("Vergütungstabelle"), "B | Hauptgottesdienst ohne Abendmahl");
  EXPECT_FALSE(sichtbar("Import"));
}

TEST_F(HauptseiteTest, SpeichernLegtGenauEinenDiensteinsatzAn) {
  {
    auto c = test::verbindung();
    fuegeBenutzerEin(c, "Kantor");
    fuegeGemeindeEin(c, "St. Jakob", "12,5", "Orgel stimmen");
    fuegeEntgeltEin(c, "C", "Predigtgottesdienst", 2.0);
  }
  starteApp();
  ASSERT_TRUE(sichtbar("Dienstbeginn")) << sichtbareTexte();
  const LocalDateTime von{2024, 3, 14, 9, 30}, bis{2024, 3, 14, 11, 15};
  // A fatal failure inside a helper ends only that helper; the macro makes it end the test too.
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstbeginn", von));
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstende", bis));
  EXPECT_TRUE(sichtbar("14. März 2024 09:30")) << sichtbareTexte();
  klicke("Speichern");

  auto rows = dienste();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer("datum_von"), toEpochMillis(von));
  EXPECT_EQ(rows[0].integer("datum_bis"), toEpochMillis(bis));
  // The column holds milliseconds despite its name: 9:30 to 11:15 is 105 minutes, or 6300000.
  EXPECT_EQ(rows[0].integer("stundenGenau"), toEpochMillis(bis) - toEpochMillis(von));
  // The test never enters a distance or remark, so both must come from the seeded Gemeinde row.
  EXPECT_EQ(rows[0].text("km"), "12,5");
  EXPECT_EQ(rows[0].text("bemerkung"), "Orgel stimmen");
  EXPECT_TRUE(
      warteBis([&] { return app->snackBar().currentText() == "Diensteinsatz wurde gespeichert"; }));
  EXPECT_TRUE(sichtbar("1 Diensteinsatz verwalten.")) << sichtbareTexte();
}

// Everything but the two times can be chosen here, so they alone hold back the save.
TEST_F(HauptseiteTest, OhneBeginnUndEndeWirdNichtsGespeichert) {
  {
    auto c = test::verbindung();
    fuegeBenutzerEin(c, "Kantor");
    fuegeGemeindeEin(c, "St. Jakob");
    fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
  }
  starteApp();
  klicke("Speichern");
  EXPECT_TRUE(sichtbar("Dienstbeginn festlegen!")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("Irgendwann muss auch einmal Schluss sein😎"));
  EXPECT_TRUE(dienste().empty());
}

TEST_F(HauptseiteTest, ExportOhneBenutzerMeldetFehlendeDaten) {
  starteApp();
  klicke("Export-Menü öffnen");
  klicke("Export nach Excel");
  EXPECT_TRUE(warteBis([&] {
    return app->snackBar().currentText() == "Es sind keine Daten für den Export verfügbar!";
  }));
  // Depth 1 means the main screen is still alone: the export screen was not opened.
  EXPECT_EQ(app->navigator().depth(), 1u);
}

}  // namespace
}  // namespace orvel::test
