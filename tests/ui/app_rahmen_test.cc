#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fixture_db.h"
#include "navigator.h"
#include "snack_bar.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

TEST_F(UiTest, StartseiteZeigtTitelUndJedeRouteLaesstSichOeffnen) {
  starteApp();
  EXPECT_TRUE(sichtbar("Orvel - Dienste")) << sichtbareTexte();
  auto& nav = app->navigator();
  // Every route the states may open has one row of the table.
  EXPECT_EQ(routenTabelle().size(), routen::kAlle.size());
  for (const Route route : routen::kAlle) {
    const RouteDefinition* zeile = nav.route(route);
    ASSERT_NE(zeile, nullptr) << route;
    if (route == routen::kHome) continue;
    nav.push(route, {});
    pump(30);
    ASSERT_EQ(nav.depth(), 2u) << route;
    if (!zeile->title.empty()) {
      EXPECT_TRUE(sichtbar(zeile->title)) << route;
    }
    klicke("Zurück");
    pump(30);
    EXPECT_EQ(nav.depth(), 1u) << route;
  }
}

TEST_F(UiTest, ZurueckMeldetDemOeffnendenBildschirmDasSchliessen) {
  starteApp();
  int geschlossen = 0;
  app->navigator().push(routen::kGotoBenutzer, [&] { ++geschlossen; });
  pump(30);
  EXPECT_TRUE(sichtbar("Benutzer verwalten"));
  taste(*app, GDK_KEY_Escape);
  pump(50);
  EXPECT_EQ(geschlossen, 1);
  EXPECT_EQ(app->navigator().depth(), 1u);
}

TEST_F(UiTest, BestaetigungsdialogLiefertNurBeiLoeschenJa) {
  starteApp();
  std::vector<int> antworten;
  auto frage = [&] {
    loeschenJaNeinDialog(app->dialogs(), "Soll der Diensteinsatz gelöscht werden?",
                         "Der Diensteinsatz\n„Taufe“\nwird entfernt.",
                         [&](bool ja) { antworten.push_back(ja ? 1 : 0); });
    pump(30);
  };
  frage();
  EXPECT_TRUE(sichtbar("Der Diensteinsatz\n„Taufe“\nwird entfernt."));
  klicke("Löschen");
  frage();
  klicke("Abbruch");
  frage();
  taste(*app, GDK_KEY_Escape);
  pump(30);
  EXPECT_EQ(antworten, (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(app->dialogs().isOpen());
}

// The licence card is a widget of the about page: once the page has closed, the next dialog
// must not reach for it.
TEST_F(UiTest, DialogNachGeschlossenerUeberSeite) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
  }
  starteApp();
  klicke("Navigationsmenü öffnen");
  klicke("Info");
  klicke("Lizenzen");
  ASSERT_TRUE(app->dialogs().isOpen());
  taste(*app, GDK_KEY_Escape);
  EXPECT_FALSE(app->dialogs().isOpen());
  klicke("Zurück");
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  pump(100);

  klicke("Navigationsmenü öffnen");
  klicke("Persönliche Daten");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Löschen: 1 - Kantor"); })) << sichtbareTexte();
  klicke("Löschen: 1 - Kantor");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  EXPECT_TRUE(sichtbar("Abbruch"));
  klicke("Abbruch");
  auto db = test::verbindung();
  EXPECT_EQ(zaehle(db, "Benutzer"), 1);
}

// WCAG contrast of two colours given as premultiplied ARGB32 pixels that are opaque.
double kontrast(std::uint32_t a, std::uint32_t b) {
  const auto leuchtdichte = [](std::uint32_t p) {
    const auto kanal = [](double c) {
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(((p >> 16) & 0xff) / 255.0) + 0.7152 * kanal(((p >> 8) & 0xff) / 255.0) +
           0.0722 * kanal((p & 0xff) / 255.0);
  };
  const double la = leuchtdichte(a);
  const double lb = leuchtdichte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(UiTest, KirchenbildHebtSichImDrawerAbHellWieDunkel) {
  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  starteApp();
  for (const bool dunkel : {false, true}) {
    SCOPED_TRACE(dunkel ? "dunkel" : "hell");
    app->setDark(dunkel);
    klicke("Navigationsmenü öffnen");
    auto* zeile = findeTyp<Gtk::ListBoxRow>("Dienststelle(n) verwalten");
    auto* leiste = finde("Navigation");
    ASSERT_TRUE(zeile && leiste) << sichtbareTexte();
    ASSERT_TRUE(warteBis([&] { return leiste->get_allocated_width() > 0; }));
    pump(100);
    Gtk::Image* bild = nullptr;
    for (auto* w : zeile->get_children()) {
      if (auto* box = dynamic_cast<Gtk::Container*>(w)) {
        for (auto* kind : box->get_children()) {
          if (auto* i = dynamic_cast<Gtk::Image*>(kind)) bild = i;
        }
      }
    }
    ASSERT_NE(bild, nullptr);

    // The drawer as the screen shows it, then every pixel of the picture against the drawer's
    // background just left of it.
    layoutJetzt(*leiste);
    const int breite = leiste->get_allocated_width();
    const int hoehe = leiste->get_allocated_height();
    auto flaeche = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, breite, hoehe);
    gtk_widget_draw(leiste->gobj(), Cairo::Context::create(flaeche)->cobj());
    flaeche->flush();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(bild->translate_coordinates(*leiste, 0, 0, x, y));
    const auto pixel = [&](int px, int py) {
      return reinterpret_cast<const std::uint32_t*>(flaeche->get_data() +
                                                    py * flaeche->get_stride())[px];
    };
    const std::uint32_t grund = pixel(x - 4, y + 2);
    double besterKontrast = 1;
    for (int py = y; py < y + bild->get_allocated_height(); ++py) {
      for (int px = x; px < x + bild->get_allocated_width(); ++px) {
        besterKontrast = std::max(besterKontrast, kontrast(pixel(px, py), grund));
      }
    }
    // What WCAG asks of the parts of a picture that carry its meaning.
    EXPECT_GE(besterKontrast, 3.0);
    taste(*app, GDK_KEY_Escape);
    ASSERT_TRUE(warteBis([&] { return !sichtbar("Dienststelle(n) verwalten"); }));
  }
}

TEST_F(UiTest, KurzmeldungErscheintUndVerschwindet) {
  starteApp();
  app->snackBar().show("Diensteinsatz wurde gespeichert");
  pump(300);
  EXPECT_EQ(app->snackBar().currentText(), "Diensteinsatz wurde gespeichert");
  EXPECT_TRUE(
      warteBis([&] { return app->snackBar().currentText().empty(); }, SnackBar::kDauerMs + 2000));
}

// A message still waiting for its time when the window goes: its timer must go with it
// instead of firing on the freed bar. Run in a child process, so that a crash is a failure.
TEST_F(UiTest, KurzmeldungUeberlebtDasFensterNicht) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  starteApp();
  EXPECT_EXIT(
      {
        app->snackBar().show("Diensteinsatz wurde gespeichert");
        app->snackBar().show("Abbruch");
        pump(50);
        fenster.reset();
        pump(SnackBar::kDauerMs + 500);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvel::test
