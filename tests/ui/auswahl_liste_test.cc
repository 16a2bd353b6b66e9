#include "widgets/auswahl_liste.h"

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <vector>

#include "theme.h"
#include "widget_fenster.h"

namespace orvel::test {
namespace {

class AuswahlListeTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    liste = std::make_unique<AuswahlListe>("Benutzer");
    liste->signalGewaehlt().connect([this](std::int64_t id) { gewaehlt.push_back(id); });
    liste->setEintraege({{7, "Anna", "#4CAF50", true},
                         {9, "Bernd", std::nullopt, false},
                         {12, "Clara", std::nullopt, false}});
    zeige({liste.get()});
    combo = findeTyp<Gtk::ComboBox>("Benutzer");
    ASSERT_NE(combo, nullptr);
  }

  std::unique_ptr<AuswahlListe> liste;
  Gtk::ComboBox* combo = nullptr;
  std::vector<std::int64_t> gewaehlt;
};

TEST_F(AuswahlListeTest, NurDieWahlDesBenutzersWirdGemeldet) {
  liste->setAuswahl(9);
  EXPECT_EQ(liste->auswahl(), 9);
  taste(*combo, GDK_KEY_Down);
  EXPECT_EQ(liste->auswahl(), 12);
  taste(*combo, GDK_KEY_Home);
  EXPECT_EQ(liste->auswahl(), 7);
  liste->setAuswahl(std::nullopt);
  EXPECT_EQ(liste->auswahl(), std::nullopt);
  EXPECT_EQ(gewaehlt, (std::vector<std::int64_t>{12, 7}));
}

TEST_F(AuswahlListeTest, NeueEintraegeBehaltenDieWahlNurWennSieNochDaIst) {
  liste->setAuswahl(12);
  liste->setEintraege({{12, "Clara", std::nullopt, false}, {15, "Dora", std::nullopt, false}});
  EXPECT_EQ(liste->auswahl(), 12);
  liste->setEintraege({{15, "Dora", std::nullopt, false}});
  EXPECT_EQ(liste->auswahl(), std::nullopt);
  liste->setAuswahl(99);
  EXPECT_EQ(liste->auswahl(), std::nullopt);
  EXPECT_TRUE(gewaehlt.empty());
}

TEST_F(AuswahlListeTest, ZaehlerValidatorUndHinweisSindZuSehen) {
  liste->setZaehler("∑ 3 Benutzer");
  liste->setValidator("Benutzer auswählen");
  liste->setHinweis("Benutzer wählen");
  pump(20);
  EXPECT_TRUE(sichtbar("∑ 3 Benutzer")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("Benutzer auswählen"));
  EXPECT_TRUE(sichtbar("Benutzer wählen"));

  taste(*combo, GDK_KEY_Down);
  liste->setValidator(std::nullopt);
  pump(20);
  EXPECT_FALSE(sichtbar("Benutzer auswählen"));
  EXPECT_FALSE(sichtbar("Benutzer wählen"));  // the hint only stands in an empty field
  EXPECT_TRUE(sichtbar("∑ 3 Benutzer"));
}

TEST_F(AuswahlListeTest, VieleEintraegeLassenSichWaehlen) {
  std::vector<AuswahlEintrag> viele;
  for (int i = 1; i <= 400; ++i) {
    viele.push_back({i, "Eintrag " + std::to_string(i) + " mit einem recht langen Text dahinter",
                     i % 2 ? std::optional<std::string>("#9C27B0") : std::nullopt, false});
  }
  liste->setEintraege(viele);
  liste->setAuswahl(200);
  taste(*combo, GDK_KEY_End);
  EXPECT_EQ(liste->auswahl(), 400);
  EXPECT_EQ(gewaehlt, (std::vector<std::int64_t>{400}));
}

class AuswahlListeFarbeTest : public WidgetTest {
 protected:
  void TearDown() override {
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
    WidgetTest::TearDown();
  }
};

// Filled before it is placed in a window, as the main screen fills its lists at start: once
// shown, an entry's own colour is the one readable in the theme the window has, light or dark.
TEST_F(AuswahlListeFarbeTest, ImFensterLesbarImHellenWieImDunklenThema) {
  for (const bool dunkel : {false, true}) {
    SCOPED_TRACE(dunkel ? "dunkel" : "hell");
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dunkel;
    pump(50);
    AuswahlListe liste("Dienstgeber");
    liste.setEintraege({{1, "Dunkelgrau", "#202020", false},
                        {2, "Hellgelb", "#FFF8C0", false},
                        {3, "Ohne Farbe", std::nullopt, false}});
    zeige({&liste});
    ASSERT_EQ(dunklesThema(liste), dunkel);
    for (const auto& [index, farbe] : {std::pair{0, "#202020"}, std::pair{1, "#FFF8C0"}}) {
      const auto gezeigt = liste.gezeigteFarbe(index);
      ASSERT_TRUE(gezeigt.has_value()) << index;
      EXPECT_EQ(gezeigt->to_string(), lesbareFarbe(Gdk::RGBA(farbe), dunkel).to_string()) << index;
    }
    EXPECT_FALSE(liste.gezeigteFarbe(2).has_value());
    fenster.reset();
  }
}

}  // namespace
}  // namespace orvel::test
