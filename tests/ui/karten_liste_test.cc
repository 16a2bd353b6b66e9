#include "widgets/karten_liste.h"

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "widget_fenster.h"

namespace orvel::test {
namespace {

class KartenListeTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    liste = std::make_unique<KartenListe>(
        KartenQuelle{[](std::size_t i) { return "Karte " + std::to_string(i) + "\nOrt"; },
                     [](std::size_t i) { return "Beginn " + std::to_string(i) + "\n"; },
                     [](std::size_t i) { return "Menü: Karte " + std::to_string(i); },
                     [](std::size_t i) { return "Kopf " + std::to_string(i); }});
    liste->set_min_content_height(400);
    liste->signalMenue().connect([this](std::size_t i, Gtk::Widget&) { gemeldet.push_back(i); });
    zeige({liste.get()});
  }

  Gtk::Button& knopf(std::size_t i) {
    auto* b = findeTyp<Gtk::Button>("Menü: Karte " + std::to_string(i));
    EXPECT_NE(b, nullptr) << "Karte " << i << " nicht zu sehen: " << sichtbareTexte();
    return *b;
  }

  std::unique_ptr<KartenListe> liste;
  std::vector<std::size_t> gemeldet;
};

TEST_F(KartenListeTest, NurKartenImBlickEntstehenUndDieTastenErreichenJedeKarte) {
  liste->setAnzahl(50'000);
  pump(50);
  ASSERT_TRUE(sichtbar("Karte 0\nOrt"));
  // Every card gets the height its texts ask for, and the next one starts below it: the list
  // measures its first card while that card is still hidden.
  {
    Gtk::Widget* inhalt0 = knopf(0).get_parent();
    Gtk::Widget* inhalt1 = knopf(1).get_parent();
    int min = 0, nat = 0;
    inhalt0->get_preferred_height_for_width(inhalt0->get_allocated_width(), min, nat);
    EXPECT_GE(inhalt0->get_allocated_height(), min);
    EXPECT_GE(inhalt1->get_parent()->get_allocation().get_y(),
              inhalt0->get_parent()->get_allocation().get_y() + min);
  }
  const std::size_t bildschirm = liste->erzeugteKarten();
  EXPECT_LE(bildschirm, 400u / (liste->zeilenHoehe() - KartenListe::kAbstand) + 3);

  // Table of key presses from card 0 and the card that has the focus afterwards.
  struct Fall {
    guint taste;
    std::size_t ziel;
  };
  const std::size_t proSeite = 400 / liste->zeilenHoehe();
  for (const Fall& f :
       {Fall{GDK_KEY_Down, 1}, Fall{GDK_KEY_Page_Down, proSeite}, Fall{GDK_KEY_End, 49'999}}) {
    liste->fokussiere(0);
    pump(30);
    taste(knopf(0), f.taste);
    pump(30);
    ASSERT_TRUE(warteBis([&] { return knopf(f.ziel).is_focus(); })) << f.ziel;
  }
  EXPECT_FALSE(sichtbar("Karte 0\nOrt"));
  EXPECT_EQ(liste->erzeugteKarten(), bildschirm) << "Blättern baut keine Karten dazu";

  // The menu key and the button report the card they belong to.
  taste(knopf(49'999), GDK_KEY_Up);
  taste(knopf(49'998), GDK_KEY_Menu);
  klicke(knopf(49'999));
  EXPECT_EQ(gemeldet, (std::vector<std::size_t>{49'998, 49'999}));

  // A shorter list pulls the view back to its cards.
  liste->setAnzahl(2);
  pump(50);
  EXPECT_TRUE(sichtbar("Karte 1\nOrt"));
  EXPECT_FALSE(sichtbar("Karte 2\nOrt"));
  EXPECT_EQ(findeAlle("Menü: Karte 0").size() + findeAlle("Menü: Karte 1").size(), 2u);
}

// Headings stand above the cards they are given for, every card below its heading and the one
// before; the keys still reach every card, and a heading scrolls into view with its card.
TEST_F(KartenListeTest, UeberschriftenStehenUeberIhrenKarten) {
  std::vector<std::size_t> koepfe;
  for (std::size_t i = 0; i < 20'000; i += 3) koepfe.push_back(i);
  liste->setAnzahl(20'000, koepfe);
  pump(50);
  ASSERT_TRUE(sichtbar("Kopf 0")) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("Kopf 1"));
  const auto oben = [&](const std::string& name) {
    Gtk::Widget* w = finde(name);
    EXPECT_NE(w, nullptr) << name << ": " << sichtbareTexte();
    return w ? w->get_allocation().get_y() : -1;
  };
  const auto karteOben = [&](std::size_t i) {
    return knopf(i).get_parent()->get_parent()->get_allocation().get_y();
  };
  const auto karteUnten = [&](std::size_t i) {
    const Gtk::Allocation a = knopf(i).get_parent()->get_parent()->get_allocation();
    return a.get_y() + a.get_height();
  };
  EXPECT_LT(oben("Kopf 0"), karteOben(0));
  EXPECT_GE(oben("Kopf 3"), karteUnten(2));
  EXPECT_LT(oben("Kopf 3"), karteOben(3));
  EXPECT_GE(karteOben(1), karteUnten(0));

  // End reaches the last card; Up to a card with a heading shows the heading too.
  liste->fokussiere(0);
  pump(30);
  taste(knopf(0), GDK_KEY_End);
  ASSERT_TRUE(warteBis([&] { return knopf(19'999).is_focus(); }));
  for (std::size_t i = 19'999; i > 19'983; --i) taste(knopf(i), GDK_KEY_Up);
  ASSERT_TRUE(warteBis([&] { return knopf(19'983).is_focus(); }));
  pump(50);
  EXPECT_TRUE(sichtbar("Kopf 19983")) << sichtbareTexte();
  EXPECT_LT(oben("Kopf 19983"), karteOben(19'983));

  // Without headings the cards close up again.
  liste->setAnzahl(3);
  pump(50);
  EXPECT_FALSE(sichtbar("Kopf 0"));
  EXPECT_GE(karteOben(1), karteUnten(0));
}

// The focused card scrolled out of view by the wheel or the bar hands the focus to a card in
// view (the window's keys and a screen reader need one); the keys move it straight to their
// card, past no other.
TEST_F(KartenListeTest, DerFokusBleibtBeiEinerKarteImBlick) {
  liste->setAnzahl(500);
  pump(50);
  auto* fenster = dynamic_cast<Gtk::Window*>(liste->get_toplevel());
  ASSERT_NE(fenster, nullptr);
  auto adj = liste->get_vadjustment();
  const double zeile = liste->zeilenHoehe();
  struct Fall {
    std::size_t fokus;
    double nach;  // where the view is scrolled to, in cards
  };
  for (const Fall& f : {Fall{0, 20.5}, Fall{60, 40.5}, Fall{40, 0}}) {
    SCOPED_TRACE(std::to_string(f.fokus) + " → " + std::to_string(f.nach));
    liste->fokussiere(f.fokus);
    pump(30);
    ASSERT_TRUE(knopf(f.fokus).is_focus());
    adj->set_value(f.nach * zeile);
    pump(50);
    Gtk::Widget* fokus = fenster->get_focus();
    ASSERT_NE(fokus, nullptr) << "der Fokus ist nirgends";
    EXPECT_TRUE(fokus->get_mapped());
    const Gtk::Allocation karte = fokus->get_parent()->get_parent()->get_allocation();
    EXPECT_GE(karte.get_y(), adj->get_value());
    EXPECT_LE(karte.get_y() + karte.get_height(), adj->get_value() + adj->get_page_size());
  }

  liste->fokussiere(0);
  pump(30);
  std::vector<Gtk::Widget*> fokusse;
  fenster->signal_set_focus().connect([&](Gtk::Widget* w) { fokusse.push_back(w); });
  const std::size_t proSeite = static_cast<std::size_t>(adj->get_page_size() / zeile);
  taste(knopf(0), GDK_KEY_Page_Down);
  pump(50);
  ASSERT_TRUE(warteBis([&] { return knopf(proSeite).is_focus(); }));
  EXPECT_EQ(fokusse, (std::vector<Gtk::Widget*>{&knopf(proSeite)}));
}

}  // namespace
}  // namespace orvel::test
