// The church year's name of a service's day as a person sees it: under "Dienstbeginn" on the main
// screen, and on the cards of the entry list, where the search finds it.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "einstellungen/einstellungen.h"
#include "fixture_db.h"
#include "kirchenjahr/kirchenjahr.h"
#include "screens/dienst_edit_seite_state.h"
#include "ui_harness.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

class KirchenjahrTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  static std::int64_t um(int monat, int tag, int stunde) {
    return toEpochMillis(LocalDateTime{2024, monat, tag, stunde, 0});
  }

  // The texts of the labels now on screen.
  std::vector<std::string> sichtbareLabels() {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    std::vector<std::string> texte;
    for (auto* w : alle) {
      auto* l = dynamic_cast<Gtk::Label*>(w);
      if (l && l->is_visible() && l->get_mapped()) texte.push_back(l->get_text());
    }
    return texte;
  }

  // How many cards on screen end with this name, their last line.
  int kartenMit(const std::string& name) {
    int anzahl = 0;
    for (const std::string& text : sichtbareLabels()) {
      if (text.ends_with("\n" + name)) ++anzahl;
    }
    return anzahl;
  }

  // With ORVEL_UI_BILDER set to a folder, the window goes there as a PNG, to be looked at.
  void bild(const std::string& name) {
    const char* ordner = std::getenv("ORVEL_UI_BILDER");
    if (!ordner || !*ordner) return;
    pump(300);
    auto fensterGdk = fenster->get_window();
    auto pixbuf =
        Gdk::Pixbuf::create(fensterGdk, 0, 0, fensterGdk->get_width(), fensterGdk->get_height());
    std::filesystem::create_directories(ordner);
    pixbuf->save(std::string(ordner) + "/" + name + ".png", "png");
  }
};

TEST_F(KirchenjahrTest, NameUnterDemDienstbeginnFuerSonntagUndFesttag) {
  {
    auto c = test::verbindung();
    fuegeBenutzerEin(c, "Kantor");
    fuegeGemeindeEin(c, "St. Jakob", "12,5", "", 1);
    fuegeEntgeltEin(c, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
  }
  starteApp();
  ASSERT_TRUE(sichtbar("Dienstbeginn")) << sichtbareTexte();
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstbeginn", LocalDateTime{2024, 12, 1, 10, 0}));
  EXPECT_TRUE(warteBis([&] { return sichtbar("1. Advent"); })) << sichtbareTexte();
  bild("hauptseite-1-advent");

  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstbeginn", LocalDateTime{2024, 12, 25, 10, 0}));
  EXPECT_TRUE(warteBis([&] { return sichtbar("Christfest I"); })) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("1. Advent"));

  // A Tuesday that is no feast: the line goes.
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstbeginn", LocalDateTime{2024, 12, 3, 10, 0}));
  pump(100);
  EXPECT_FALSE(sichtbar("Christfest I")) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("1. Advent"));
}

TEST_F(KirchenjahrTest, KartenZeigenDenNamenUndDieSucheFindetIhn) {
  {
    auto c = test::verbindung();
    const auto kantor = fuegeBenutzerEin(c, "Kantor Adler", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto ludgeri = fuegeGemeindeEin(c, "St. Ludgeri", "4");
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE gemeinde_id = ?", {ludgeri});
    const auto art = fuegeEntgeltEin(c, "A", "Gottesdienst", 2.5);
    fuegeDienstEin(c, kantor, marien, art, um(12, 1, 10), um(12, 1, 11), "12", "");
    fuegeDienstEin(c, kantor, marien, art, um(12, 25, 10), um(12, 25, 11), "12", "");
    fuegeDienstEin(c, kantor, marien, art, um(12, 3, 19), um(12, 3, 20), "12", "Probe");
    fuegeDienstEin(c, kantor, ludgeri, art, um(12, 8, 10), um(12, 8, 11), "4", "");
  }
  starteApp();
  klicke("4 Diensteinsätze verwalten.");
  ASSERT_TRUE(warteBis([&] { return kartenMit("1. Advent") == 1; })) << sichtbareTexte();
  EXPECT_EQ(kartenMit("Christfest I"), 1);
  EXPECT_EQ(kartenMit("2. Adventssonntag"), 1) << "the Catholic parish's name";
  bild("dienste-liste");

  auto* suche = dynamic_cast<Gtk::Entry*>(finde("Suche nach Dienststelle"));
  ASSERT_NE(suche, nullptr);
  tippe(*suche, "Advent");
  EXPECT_TRUE(warteBis([&] { return kartenMit("Christfest I") == 0; })) << sichtbareTexte();
  EXPECT_EQ(kartenMit("1. Advent"), 1);
  EXPECT_EQ(kartenMit("2. Adventssonntag"), 1);
  bild("dienste-liste-suche-advent");

  // The edit screen names the Sunday under its begin as the main screen does.
  klicke("Menü: A Gottesdienst, St. Marien, So., 1. Dez. 2024 10:00");
  klicke("Diensteinsatz bearbeiten");
  ASSERT_TRUE(warteBis([&] { return sichtbar(DienstEditSeiteState::kZuruecksetzen); }))
      << sichtbareTexte();
  EXPECT_TRUE(warteBis([&] { return sichtbar("1. Advent"); })) << sichtbareTexte();
  bild("dienst-bearbeiten-1-advent");
}

// The employer form offers the church year after "Tätig als": a new parish starts with the
// settings page's choice, and the one chosen is what the parish keeps.
TEST_F(KirchenjahrTest, DienstgeberFormularBietetDasKirchenjahrAn) {
  starteApp();
  ASSERT_FALSE(app->app().einstellungen().aendern(
      [](Einstellungen& e) { e.kirchenjahrVorgabe = kirchenjahr::Tradition::katholisch; }));
  klicke("Navigationsmenü öffnen");
  klicke("Dienststelle(n) verwalten");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Dienstgeber verwalten"); })) << sichtbareTexte();
  klicke("Hinzufügen");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Dienstgeber hinzufügen"); })) << sichtbareTexte();

  auto* kirchenjahr = findeTyp<Gtk::ComboBox>("Kirchenjahr");
  ASSERT_NE(kirchenjahr, nullptr) << sichtbareTexte();
  const auto gewaehlt = [&] {
    Glib::ustring text;
    if (auto zeile = kirchenjahr->get_active()) zeile->get_value(1, text);
    return std::string(text);
  };
  EXPECT_EQ(gewaehlt(), "Katholisch");
  kirchenjahr->grab_focus();
  taste(*kirchenjahr, GDK_KEY_Down);
  EXPECT_EQ(gewaehlt(), "Keines");
  // In view, for the picture.
  kirchenjahr->grab_focus();
  bild("dienstgeber-formular-kirchenjahr");

  auto* name = findeTyp<Gtk::Entry>("Name des Dienstgebers");
  ASSERT_NE(name, nullptr);
  tippe(*name, "Konzerthaus");
  taste(*name, GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - Konzerthaus"); })) << sichtbareTexte();
  auto c = test::verbindung();
  EXPECT_EQ(c.select("SELECT kirchenjahr FROM Gemeinde").at(0).text("kirchenjahr"), "keines");
}

}  // namespace
}  // namespace orvel::test
