#include <gdk/gdkkeysyms.h>

#include <algorithm>

#include "fixture_db.h"
#include "navigator.h"
#include "snack_bar.h"
#include "ui_harness.h"
#include "util/deutsche_datumsformate.h"
#include "util/zeit.h"
#include "widgets/karten_liste.h"

namespace orvel::test {
namespace {

// Three entries of the default user: two at St. Marien, one at the Zionskirche.
class DiensteListeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    db::Connection c = test::verbindung();
    const auto kantor = fuegeBenutzerEin(c, "Kantor Adler", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto zion = fuegeGemeindeEin(c, "Zionskirche Nord", "7");
    trauung = fuegeEntgeltEin(c, "A", "Trauung", 1.5);
    taufe = fuegeEntgeltEin(c, "B", "Taufe", 1.0);
    const auto um = [](int tag, int stunde) {
      return toEpochMillis(LocalDateTime{2024, 3, tag, stunde, 0});
    };
    fuegeDienstEin(c, kantor, marien, taufe, um(3, 10), um(3, 11), "12", "");
    fuegeDienstEin(c, kantor, marien, trauung, um(9, 14), um(9, 15), "12", "");
    zionDienst = fuegeDienstEin(c, kantor, zion, trauung, um(16, 15), um(16, 16), "7,5", "Chor");
    starteApp();
    // Today, onto which a service is taken over, is the day of the context's clock.
    app->app().uhr().stelle(LocalDateTime{2026, 7, 14, 9, 0});
    klicke("3 Diensteinsätze verwalten.");
    ASSERT_EQ(app->navigator().depth(), 2u) << sichtbareTexte();
    ASSERT_TRUE(warteBis([&] { return kartenMenues().size() == 3u; })) << sichtbareTexte();
  }

  // The menu buttons of the cards now on screen, by their accessible names.
  std::vector<Gtk::Button*> kartenMenues() {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    std::vector<Gtk::Button*> knoepfe;
    for (auto* w : alle) {
      auto* b = dynamic_cast<Gtk::Button*>(w);
      if (b && b->is_visible() && b->get_mapped() && zugriffsName(*b).starts_with("Menü: ")) {
        knoepfe.push_back(b);
      }
    }
    return knoepfe;
  }

  // How many cards on screen name this employer.
  long kartenVon(const std::string& gemeinde) {
    const auto menues = kartenMenues();
    return std::count_if(menues.begin(), menues.end(), [&](Gtk::Button* b) {
      return zugriffsName(*b).find(gemeinde) != std::string::npos;
    });
  }

  void oeffneMenue(const std::string& gemeinde) {
    for (auto* b : kartenMenues()) {
      if (zugriffsName(*b).find(gemeinde) != std::string::npos) {
        klicke(*b);
        return;
      }
    }
    FAIL() << "keine Karte von " << gemeinde << "\nsichtbar: " << sichtbareTexte();
  }

  Gtk::Entry& suchfeld() {
    auto* e = dynamic_cast<Gtk::Entry*>(finde("Suche nach Dienststelle"));
    EXPECT_NE(e, nullptr);
    return *e;
  }

  std::int64_t dienste() {
    db::Connection c = test::verbindung();
    return zaehle(c, "Dienste");
  }

  std::string bemerkung() {
    auto* feld = findeTyp<Gtk::TextView>("Bemerkungen");
    return feld ? std::string(feld->get_buffer()->get_text()) : std::string();
  }

  std::int64_t trauung = 0, taufe = 0, zionDienst = 0;
};

TEST_F(DiensteListeTest, LoeschenNurNachBestaetigung) {
  EXPECT_TRUE(sichtbar("Kantor Adler")) << "Titel: " << sichtbareTexte();

  oeffneMenue("Zionskirche Nord");
  klicke("Diensteinsatz löschen ...");
  ASSERT_TRUE(app->dialogs().isOpen());
  EXPECT_TRUE(sichtbar("Soll der Diensteinsatz gelöscht werden?"));
  klicke("Abbruch");
  EXPECT_EQ(dienste(), 3);
  EXPECT_EQ(kartenVon("Zionskirche Nord"), 1);
  EXPECT_EQ(app->snackBar().history().back(), "Abbruch");

  oeffneMenue("Zionskirche Nord");
  // What deletes looks like it: the menu entry and the confirming answer, not "Abbruch".
  const auto zerstoerend = [&](const std::string& name) {
    for (Gtk::Widget* w : findeAlle(name)) {
      if (dynamic_cast<Gtk::Button*>(w) && w->get_mapped()) {
        return w->get_style_context()->has_class("destructive-action");
      }
    }
    ADD_FAILURE() << "kein Knopf " << name;
    return false;
  };
  EXPECT_TRUE(zerstoerend("Diensteinsatz löschen ..."));
  klicke("Diensteinsatz löschen ...");
  pump(30);
  EXPECT_TRUE(zerstoerend("Löschen"));
  EXPECT_FALSE(zerstoerend("Abbruch"));
  klicke("Löschen");
  EXPECT_EQ(dienste(), 2);
  db::Connection c = test::verbindung();
  EXPECT_TRUE(
      c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(zionDienst)).empty());
  EXPECT_EQ(kartenVon("Zionskirche Nord"), 0);
  EXPECT_EQ(kartenVon("St. Marien"), 2);
  EXPECT_EQ(app->snackBar().history().back(),
            "Diensteintrag „Trauung“ von der Kirchengemeinde Zionskirche Nord wurde gelöscht.");
}

// The message after a delete offers "Rückgängig": clicked, the very row is back (every
// column) and its card stands where it stood.
TEST_F(DiensteListeTest, LoeschenRueckgaengigBringtDieZeileAnIhrenPlatzZurueck) {
  const auto zeile = [&] {
    db::Connection c = test::verbindung();
    const auto rows =
        c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(zionDienst));
    std::vector<std::string> werte;
    for (const auto& r : rows) {
      for (std::size_t i = 0; i < r.size(); ++i) werte.push_back(db::typeName(r.at(i)));
      werte.push_back(r.text("km") + "|" + r.text("bemerkung") + "|" +
                      std::to_string(r.integer("datum_von")));
    }
    return werte;
  };
  const auto vorher = zeile();
  std::vector<std::string> reihe;
  for (auto* b : kartenMenues()) reihe.push_back(zugriffsName(*b));

  oeffneMenue("Zionskirche Nord");
  klicke("Diensteinsatz löschen ...");
  klicke("Löschen");
  ASSERT_EQ(dienste(), 2);
  ASSERT_TRUE(warteBis([&] { return app->snackBar().currentActionLabel() == "Rückgängig"; }));
  EXPECT_EQ(app->snackBar().currentText(),
            "Diensteintrag „Trauung“ von der Kirchengemeinde Zionskirche Nord wurde gelöscht.");
  // Found by its accessible name; Alt+R would press it too.
  auto* knopf = findeTyp<Gtk::Button>("Rückgängig");
  ASSERT_NE(knopf, nullptr) << sichtbareTexte();
  EXPECT_TRUE(knopf->get_use_underline());
  EXPECT_EQ(knopf->get_label(), "_Rückgängig");
  klicke(*knopf);

  EXPECT_EQ(dienste(), 3);
  EXPECT_EQ(zeile(), vorher);
  ASSERT_TRUE(warteBis([&] { return kartenMenues().size() == 3u; })) << sichtbareTexte();
  std::vector<std::string> wieder;
  for (auto* b : kartenMenues()) wieder.push_back(zugriffsName(*b));
  EXPECT_EQ(wieder, reihe);
  EXPECT_EQ(app->snackBar().currentText(),
            "Diensteintrag „Trauung“ von der Kirchengemeinde Zionskirche Nord wurde "
            "wiederhergestellt.");
  EXPECT_EQ(app->snackBar().currentActionLabel(), "");
}

// The list appears before its rows: its first frame has the search field, no title yet and
// never the "not found" text; what is typed before the rows arrive filters them when they do.
TEST_F(DiensteListeTest, ZeilenKommenNachDemErstenBildUndDieSucheGiltSofort) {
  klicke("Zurück");
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  pump(100);
  auto* oeffnen = dynamic_cast<Gtk::Button*>(finde("3 Diensteinsätze verwalten."));
  ASSERT_NE(oeffnen, nullptr) << sichtbareTexte();
  oeffnen->clicked();
  ASSERT_EQ(app->navigator().depth(), 2u);

  std::vector<Gtk::Widget*> alle;
  sammle(*fenster, alle);
  int nichtGefundenGezeigt = 0;
  for (auto* w : alle) {
    auto* label = dynamic_cast<Gtk::Label*>(w);
    if (label && label->get_text() == "Dienststell/Gemeinde nicht gefunden") {
      label->signal_map().connect([&] { ++nichtGefundenGezeigt; });
    }
  }
  EXPECT_FALSE(sichtbar("Kantor Adler")) << "die Zeilen sind vor dem ersten Bild gelesen";
  suchfeld().set_text("ZION");

  ASSERT_TRUE(warteBis([&] { return kartenMenues().size() == 1u; })) << sichtbareTexte();
  EXPECT_EQ(kartenVon("Zionskirche Nord"), 1);
  EXPECT_TRUE(sichtbar("Kantor Adler"));
  EXPECT_EQ(nichtGefundenGezeigt, 0);
}

TEST_F(DiensteListeTest, SuchfeldFiltertDieKarten) {
  Gtk::Entry& suche = suchfeld();
  tippe(suche, "ZION");
  EXPECT_EQ(kartenVon("Zionskirche Nord"), 1);
  EXPECT_EQ(kartenMenues().size(), 1u);

  tippe(suche, "x");
  EXPECT_TRUE(kartenMenues().empty());
  EXPECT_TRUE(sichtbar("Dienststell/Gemeinde nicht gefunden"));
  EXPECT_FALSE(sichtbar("Kantor Adler")) << "ohne Karten bleibt der Titel leer";

  for (int i = 0; i < 5; ++i) taste(suche, GDK_KEY_BackSpace);
  tippe(suche, "mar");
  EXPECT_EQ(kartenVon("St. Marien"), 2);
  EXPECT_EQ(kartenMenues().size(), 2u);

  for (int i = 0; i < 3; ++i) taste(suche, GDK_KEY_BackSpace);
  EXPECT_EQ(kartenMenues().size(), 3u);
  EXPECT_FALSE(sichtbar("Dienststell/Gemeinde nicht gefunden"));
}

TEST_F(DiensteListeTest, BearbeitenAendertDieVerguetungUndKehrtZurListeZurueck) {
  tippe(suchfeld(), "zion");
  oeffneMenue("Zionskirche Nord");
  klicke("Diensteinsatz bearbeiten");
  ASSERT_EQ(app->navigator().depth(), 3u);
  EXPECT_TRUE(sichtbar("Diensteinsatz bearbeiten"));
  const auto zeile = [&] {
    db::Connection c = test::verbindung();
    return c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(zionDienst)).at(0);
  };
  const db::Row vorher = zeile();

  // An emptied end is refused under its field and nothing is written; the reset brings it back.
  // The bar's buttons each say their word on one line.
  for (const char* name : {"Änderungen speichern", "Änderungen zurücksetzen"}) {
    auto* knopf = findeTyp<Gtk::Button>(name);
    ASSERT_NE(knopf, nullptr) << sichtbareTexte();
    auto* label = dynamic_cast<Gtk::Label*>(knopf->get_child());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_layout()->get_line_count(), 1) << name;
  }
  klicke("Dienstende löschen");
  klicke("Änderungen speichern");
  EXPECT_TRUE(sichtbar("Irgendwann muss auch einmal Schluss sein😎")) << sichtbareTexte();
  EXPECT_EQ(app->navigator().depth(), 3u);
  klicke("Änderungen zurücksetzen");
  EXPECT_TRUE(sichtbar("Dienstende löschen")) << "das Ende ist wieder gesetzt";
  EXPECT_FALSE(sichtbar("Irgendwann muss auch einmal Schluss sein😎"));

  Gtk::ComboBox* verguetung = nullptr;
  for (auto* w : findeAlle("Vergütungstabelle")) {
    if (auto* combo = dynamic_cast<Gtk::ComboBox*>(w)) verguetung = combo;
  }
  ASSERT_NE(verguetung, nullptr);
  // The next entry of the list, chosen from the keyboard: "B | Taufe" after "A | Trauung".
  taste(*verguetung, GDK_KEY_Down);
  klicke("Änderungen speichern");

  const db::Row nachher = zeile();
  EXPECT_EQ(nachher.integer("entgelt_id"), taufe);
  EXPECT_EQ(nachher.integer("gemeinde_id"), vorher.integer("gemeinde_id"));
  EXPECT_EQ(nachher.integer("datum_von"), vorher.integer("datum_von"));
  EXPECT_EQ(nachher.text("km"), "7,5");
  EXPECT_EQ(nachher.integer("stundenGenau"),
            nachher.integer("datum_bis") - nachher.integer("datum_von"));

  // Back on the list, every entry shows again although the search text is still there.
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
  EXPECT_TRUE(warteBis([&] { return kartenMenues().size() == 3u; })) << sichtbareTexte();
  EXPECT_EQ(suchfeld().get_text(), "zion");
  EXPECT_TRUE(sichtbar("B Taufe\nZionskirche Nord")) << sichtbareTexte();
}

// The time of day of a date-time field's value on the clock's today, as the field shows it.
std::string heuteUm(int stunde, int minute) {
  return langesDatumMitZeit(LocalDateTime{2026, 7, 14, stunde, minute});
}

// On the edit screen the times are typed too: the end as a time alone lies on the begin's
// day; Ctrl+S from the end field stores both to the minute.
TEST_F(DiensteListeTest, BearbeitenMitGetipptenZeiten) {
  oeffneMenue("Zionskirche Nord");
  klicke("Diensteinsatz bearbeiten");
  ASSERT_EQ(app->navigator().depth(), 3u);
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Dienstbeginn", "17.3.2024 10:00"));
  auto* ende = findeTyp<Gtk::Entry>("Dienstende");
  ASSERT_NE(ende, nullptr);
  ende->grab_focus();
  ende->select_region(0, -1);
  tippe(*ende, "11:30");
  taste(*ende, GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; })) << sichtbareTexte();
  db::Connection c = test::verbindung();
  const db::Row zeile =
      c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(zionDienst)).at(0);
  EXPECT_EQ(zeile.integer("datum_von"), toEpochMillis({2024, 3, 17, 10, 0}));
  EXPECT_EQ(zeile.integer("datum_bis"), toEpochMillis({2024, 3, 17, 11, 30}));
  EXPECT_EQ(zeile.integer("stundenGenau"), 90 * 60 * 1000);
}

TEST_F(DiensteListeTest, UebernehmenAusDemKartenmenueFuelltDieHauptseite) {
  oeffneMenue("Zionskirche Nord");
  klicke("Als neuen Dienst übernehmen");
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  ASSERT_TRUE(warteBis([&] { return sichtbar(heuteUm(15, 0)); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(heuteUm(16, 0))) << sichtbareTexte();
  EXPECT_EQ(bemerkung(), "Chor");
  EXPECT_EQ(dienste(), 3);

  klicke("Speichern");
  ASSERT_EQ(dienste(), 4);
  db::Connection c = test::verbindung();
  const db::Row neu = c.select("SELECT * FROM Dienste ORDER BY dienste_id DESC LIMIT 1").at(0);
  const db::Row alt =
      c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(zionDienst)).at(0);
  EXPECT_EQ(neu.integer("gemeinde_id"), alt.integer("gemeinde_id"));
  EXPECT_EQ(neu.integer("entgelt_id"), trauung);
  EXPECT_EQ(neu.text("km"), "7,5");
  EXPECT_EQ(neu.text("bemerkung"), "Chor");
  EXPECT_EQ(langesDatumMitZeit(neu.integer("datum_von")), heuteUm(15, 0));
  EXPECT_EQ(neu.integer("stundenGenau"), 60 * 60 * 1000);
}

// From the edit screen the take-over skips the list and writes nothing.
TEST_F(DiensteListeTest, UebernehmenVomBearbeitenFuehrtZurHauptseite) {
  oeffneMenue("Zionskirche Nord");
  klicke("Diensteinsatz bearbeiten");
  ASSERT_EQ(app->navigator().depth(), 3u);
  // The card menu has an entry of the same name; it closes with that menu.
  ASSERT_TRUE(warteBis([&] { return !sichtbar("Diensteinsatz löschen ..."); }));
  klicke("Als neuen Dienst übernehmen");
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  ASSERT_TRUE(warteBis([&] { return sichtbar(heuteUm(15, 0)); })) << sichtbareTexte();
  EXPECT_EQ(bemerkung(), "Chor");
  EXPECT_EQ(dienste(), 3);
}

// More services than a page: the oldest, the only one at the Zionskirche, lies pages down.
class GrosseDiensteListeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    db::Connection c = test::verbindung();
    const auto kantor = fuegeBenutzerEin(c, "Kantor Adler", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto zion = fuegeGemeindeEin(c, "Zionskirche Nord", "7");
    const auto taufe = fuegeEntgeltEin(c, "B", "Taufe", 1.0);
    const std::int64_t anfang = toEpochMillis(LocalDateTime{2020, 1, 5, 10, 0});
    fuegeDienstEin(c, kantor, zion, taufe, anfang - 86'400'000, anfang - 82'800'000);
    {
      db::Transaction t(c);
      for (std::int64_t i = 0; i < 700; ++i) {
        fuegeDienstEin(c, kantor, marien, taufe, anfang + i * 86'400'000,
                       anfang + i * 86'400'000 + 3'600'000);
      }
      t.commit();
    }
    starteApp();
    klicke("701 Diensteinsätze verwalten.");
    ASSERT_EQ(app->navigator().depth(), 2u) << sichtbareTexte();
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    for (auto* w : alle) {
      if (auto* k = dynamic_cast<KartenListe*>(w)) liste = k;
    }
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(warteBis([&] { return liste->anzahl() > 0; }));
  }

  bool zionZuSehen() {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    return std::any_of(alle.begin(), alle.end(), [](Gtk::Widget* w) {
      auto* b = dynamic_cast<Gtk::Button*>(w);
      return b && b->get_mapped() && zugriffsName(*b).starts_with("Menü: ") &&
             zugriffsName(*b).find("Zionskirche Nord") != std::string::npos;
    });
  }

  KartenListe* liste = nullptr;
};

// Opened, the list holds a page; scrolling to the end brings the next pages until the oldest
// card is there.
TEST_F(GrosseDiensteListeTest, BlaetternBringtDieNaechstenSeiten) {
  EXPECT_LT(liste->anzahl(), 701u);
  EXPECT_FALSE(zionZuSehen());
  auto adj = liste->get_vadjustment();
  for (int i = 0; i < 20 && !zionZuSehen(); ++i) {
    adj->set_value(adj->get_upper() - adj->get_page_size());
    pump(50);
  }
  EXPECT_TRUE(zionZuSehen()) << sichtbareTexte();
  EXPECT_EQ(liste->anzahl(), 701u);
}

// A search finds the oldest card in pages not read yet, with the keystroke.
TEST_F(GrosseDiensteListeTest, SucheFindetAuchInNochNichtGelesenenSeiten) {
  EXPECT_LT(liste->anzahl(), 701u);
  auto* suche = dynamic_cast<Gtk::Entry*>(finde("Suche nach Dienststelle"));
  ASSERT_NE(suche, nullptr);
  tippe(*suche, "zion");
  ASSERT_TRUE(warteBis([&] { return zionZuSehen(); })) << sichtbareTexte();
  EXPECT_EQ(liste->anzahl(), 1u);
  EXPECT_FALSE(sichtbar("Dienststell/Gemeinde nicht gefunden"));
}

}  // namespace
}  // namespace orvel::test
