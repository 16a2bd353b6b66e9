// The program driven with the keyboard alone: Tab, Enter, Escape, F9 and the Alt+letter
// mnemonics, and the order in which Tab walks every screen.

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/feste_zeitzone.h"
#include "fixture_db.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/uhr.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

class TastaturTest : public UiTest {
 protected:
  // User, employer and item marked as defaults, where a test makes them.
  std::vector<std::int64_t> vorgaben;

  // A key as the keyboard delivers it: to whatever has the focus.
  void druecke(guint keyval, GdkModifierType mods = GdkModifierType(0)) {
    Gtk::Widget* fokus = fenster->get_focus();
    taste(fokus ? *fokus : static_cast<Gtk::Widget&>(*fenster), keyval, mods);
    pump(30);
  }

  void schreibe(const std::string& text) {
    const Glib::ustring u = text;
    for (gunichar c : u) druecke(gdk_unicode_to_keyval(c));
  }

  // The name a screen reader says for the focus: a drop-down's inner button has none of its
  // own, the drop-down around it has.
  std::string fokusName() {
    for (Gtk::Widget* w = fenster->get_focus(); w; w = w->get_parent()) {
      const std::string name = zugriffsName(*w);
      if (!name.empty()) return name;
    }
    return "<kein Fokus>";
  }

  std::string bemerkung() {
    auto* feld = findeTyp<Gtk::TextView>("Bemerkungen");
    return feld ? std::string(feld->get_buffer()->get_text()) : std::string();
  }

  // Presses Tab until the control with this name has the focus.
  ::testing::AssertionResult tabBis(const std::string& name) {
    std::string weg;
    for (int i = 0; i < 60; ++i) {
      if (fokusName() == name) return ::testing::AssertionSuccess();
      weg += "[" + fokusName() + "] ";
      druecke(GDK_KEY_Tab);
    }
    return ::testing::AssertionFailure() << "Tab erreicht " << name << " nicht: " << weg;
  }

  // Where a control lies on its screen: inside a scrolling column counted from the column's
  // top, as the column would lie without scrolling, so that scrolling to the focus does not
  // change the order.
  Gdk::Rectangle lage(Gtk::Widget& w) {
    // The outermost one: a text area scrolls inside the scrolling form.
    Gtk::ScrolledWindow* rollbar = nullptr;
    for (Gtk::Widget* p = w.get_parent(); p; p = p->get_parent()) {
      if (auto* r = dynamic_cast<Gtk::ScrolledWindow*>(p); r && r->get_child()) rollbar = r;
    }
    Gtk::Widget* bezug = fenster.get();
    int dx = 0, dy = 0;
    if (rollbar) {
      bezug = rollbar->get_child();
      if (auto* ansicht = dynamic_cast<Gtk::Viewport*>(bezug); ansicht && ansicht->get_child()) {
        bezug = ansicht->get_child();
      }
      rollbar->translate_coordinates(*fenster, 0, 0, dx, dy);
    }
    int x = 0, y = 0;
    w.translate_coordinates(*bezug, 0, 0, x, y);
    return Gdk::Rectangle(x + dx, y + dy + unterDemInhalt(w), w.get_allocated_width(),
                          w.get_allocated_height());
  }

  // A screen's bar with its main buttons stays under the scrolling content: read in order,
  // it comes after all of that content, however far it reaches below the window.
  static int unterDemInhalt(Gtk::Widget& w) {
    Gtk::Widget* leiste = &w;
    while (leiste && !leiste->get_style_context()->has_class("orvel-aktionsleiste")) {
      leiste = leiste->get_parent();
    }
    auto* seite = leiste ? dynamic_cast<Gtk::Container*>(leiste->get_parent()) : nullptr;
    if (!seite) return 0;
    for (Gtk::Widget* kind : seite->get_children()) {
      auto* rollbar = dynamic_cast<Gtk::ScrolledWindow*>(kind);
      if (!rollbar || !rollbar->get_child()) continue;
      Gtk::Widget* inhalt = rollbar->get_child();
      if (auto* ansicht = dynamic_cast<Gtk::Viewport*>(inhalt); ansicht && ansicht->get_child()) {
        inhalt = ansicht->get_child();
      }
      return std::max(0, inhalt->get_allocated_height() - rollbar->get_allocated_height());
    }
    return 0;
  }

  // Picks a time of today in the open picker: OK on the calendar, then hours and minutes.
  void waehleUhrzeit(const std::string& stunde, const std::string& minute) {
    ASSERT_TRUE(warteBis([&] { return fokusName() == "Datum"; })) << fokusName();
    ASSERT_TRUE(tabBis("OK"));
    druecke(GDK_KEY_Return);
    ASSERT_TRUE(warteBis([&] { return fokusName() == "Stunde"; })) << fokusName();
    schreibe(stunde);
    druecke(GDK_KEY_Return);
    ASSERT_EQ(fokusName(), "Minute");
    schreibe(minute);
    druecke(GDK_KEY_Return);
    pump(50);
  }
};

TEST_F(TastaturTest, HauptseiteErfasstEinenDienstNurMitTasten) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "", "", 1);
    fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();

  // Times alone: today, read when the focus moves on.
  ASSERT_TRUE(tabBis("Dienstbeginn"));
  schreibe("9:30");
  ASSERT_TRUE(tabBis("Dienstende"));
  schreibe("11:15");
  ASSERT_TRUE(tabBis("Entfernungskilometer"));
  schreibe("12");
  // Alt+S: the mnemonic of "Speichern", whose visible text stays as it is.
  auto* speichern = findeTyp<Gtk::Button>("Speichern");
  ASSERT_NE(speichern, nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(speichern->get_child())->get_text(), "Speichern");
  druecke(GDK_KEY_s, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 Diensteinsatz verwalten."); })) << sichtbareTexte();

  auto db = test::verbindung();
  const auto zeilen = db.select("SELECT * FROM Dienste");
  ASSERT_EQ(zeilen.size(), 1u);
  const auto von = fromEpochMillis(zeilen[0].integer("datum_von"));
  const auto bis = fromEpochMillis(zeilen[0].integer("datum_bis"));
  ASSERT_TRUE(von && bis);
  // Today of the context's clock, which runs as the system clock in this test.
  const LocalDateTime heute = Uhr().jetzt();
  EXPECT_EQ((LocalDateTime{heute.year, heute.month, heute.day, 9, 30}), *von);
  EXPECT_EQ((LocalDateTime{heute.year, heute.month, heute.day, 11, 15}), *bis);
  EXPECT_EQ(zeilen[0].text("km"), "12");
}

TEST_F(TastaturTest, VerguetungUeberDrawerUndFormularMitEnterAnlegen) {
  starteApp();
  druecke(GDK_KEY_F9);
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Persönliche Daten"; })) << fokusName();
  druecke(GDK_KEY_Down);
  druecke(GDK_KEY_Down);
  ASSERT_EQ(fokusName(), "Vergütungstabelle festlegen");
  druecke(GDK_KEY_Return);
  // The empty list puts the focus on its plus button.
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Hinzufügen"; })) << fokusName();
  druecke(GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Gruppe"; })) << fokusName();

  // Alt+Z empties what was typed.
  schreibe("x");
  druecke(GDK_KEY_z, GDK_MOD1_MASK);
  // A button pressed by its mnemonic shows itself pressed for a moment before it acts.
  EXPECT_TRUE(warteBis([&] { return findeTyp<Gtk::Entry>("Gruppe")->get_text().empty(); }));

  findeTyp<Gtk::Entry>("Gruppe")->grab_focus();
  schreibe("d");
  druecke(GDK_KEY_Return);
  ASSERT_EQ(fokusName(), "Organistendienst/Chorproben");
  schreibe("Orgelvorspiel");
  druecke(GDK_KEY_Return);
  ASSERT_EQ(fokusName(), "Stundenfaktor");
  schreibe("2,5");
  // Enter in the last field saves and returns to the list.
  druecke(GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Gruppe: D"); })) << sichtbareTexte();
  druecke(GDK_KEY_Escape);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));

  auto db = test::verbindung();
  const auto zeilen = db.select("SELECT * FROM EntgeltTabelle");
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(zeilen[0].text("gruppe"), "D");
  EXPECT_EQ(zeilen[0].text("artDesDienstes"), "Orgelvorspiel");
  EXPECT_DOUBLE_EQ(zeilen[0].real("stundenFaktor"), 2.5);
}

// A weekly series from the keyboard: Tab reaches the repetition right after the end, the
// arrow keys choose it, Tab goes on to its end day.
TEST_F(TastaturTest, WoechentlicheSerieNurMitTasten) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    fuegeEntgeltEin(db, "V", "Vokalchorleitung mind. 90 Min.", 3.0, 1);
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  // The begin through its calendar, the end typed.
  ASSERT_TRUE(tabBis("Dienstbeginn im Kalender wählen"));
  druecke(GDK_KEY_Return);
  waehleUhrzeit("19", "30");
  ASSERT_TRUE(tabBis("Dienstende"));
  schreibe("21:00");
  ASSERT_TRUE(tabBis("Wiederholung"));
  EXPECT_FALSE(sichtbar("Wiederholen bis"));
  druecke(GDK_KEY_Down);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Wiederholen bis"); })) << sichtbareTexte();
  druecke(GDK_KEY_Tab);
  ASSERT_EQ(fokusName(), "Wiederholen bis");
  // Three weeks from today, picked in the calendar (Alt+Down) as the harness picks days.
  druecke(GDK_KEY_Down, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Datum"; })) << fokusName();
  LocalDateTime ende = Uhr().jetzt();
  ende.day += 21;
  ende = *fromEpochMillis(toEpochMillis(ende));
  auto* kalender = findeTyp<Gtk::Calendar>("Datum");
  ASSERT_NE(kalender, nullptr);
  kalender->select_month(static_cast<guint>(ende.month - 1), static_cast<guint>(ende.year));
  kalender->select_day(static_cast<guint>(ende.day));
  ASSERT_TRUE(tabBis("OK"));
  druecke(GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return !findeTyp<Gtk::Calendar>("Datum"); }));
  druecke(GDK_KEY_s, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("4 Diensteinsätze verwalten."); }))
      << sichtbareTexte();
  EXPECT_EQ(app->snackBar().history().back(), "4 Diensteinsätze wurden gespeichert");

  auto db = test::verbindung();
  const auto zeilen = db.select("SELECT * FROM Dienste ORDER BY datum_von");
  ASSERT_EQ(zeilen.size(), 4u);
  LocalDateTime tag = Uhr().jetzt();
  for (const auto& zeile : zeilen) {
    const LocalDateTime erwartet =
        *fromEpochMillis(toEpochMillis({tag.year, tag.month, tag.day, 19, 30}));
    EXPECT_EQ(*fromEpochMillis(zeile.integer("datum_von")), erwartet);
    EXPECT_EQ(zeile.integer("stundenGenau"), 90 * 60 * 1000);
    tag.day += 7;
  }
  // After the save the form is back to a single service.
  EXPECT_FALSE(sichtbar("Wiederholen bis"));
}

// Alt+L takes over the service stored last; nothing is stored until Alt+S.
TEST_F(TastaturTest, LetztenDienstMitAltL) {
  {
    auto db = test::verbindung();
    const auto b = fuegeBenutzerEin(db, "Kantor", 1);
    const auto g = fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    const auto p = fuegeGemeindeEin(db, "St. Petri", "30");
    const auto e = fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
    fuegeDienstEin(db, b, g, e, toEpochMillis({2024, 3, 1, 10, 0}),
                   toEpochMillis({2024, 3, 1, 11, 0}), "4", "");
    fuegeDienstEin(db, b, p, e, toEpochMillis({2024, 3, 2, 23, 0}),
                   toEpochMillis({2024, 3, 3, 0, 30}), "30", "Osternacht");
  }
  starteApp();
  // The service is taken over onto the day of the context's clock.
  app->app().uhr().stelle(LocalDateTime{2026, 7, 14, 18, 0});
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  druecke(GDK_KEY_l, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return bemerkung() == "Osternacht"; })) << sichtbareTexte();
  EXPECT_EQ(app->snackBar().history().back(), "Diensteinsatz übernommen – noch nicht gespeichert");
  {
    auto db = test::verbindung();
    EXPECT_EQ(zaehle(db, "Dienste"), 2);
  }
  druecke(GDK_KEY_s, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("3 Diensteinsätze verwalten."); }))
      << sichtbareTexte();
  auto db = test::verbindung();
  const auto neu = db.select("SELECT * FROM Dienste ORDER BY dienste_id DESC LIMIT 1").at(0);
  EXPECT_EQ(*fromEpochMillis(neu.integer("datum_von")), (LocalDateTime{2026, 7, 14, 23, 0}));
  EXPECT_EQ(*fromEpochMillis(neu.integer("datum_bis")), (LocalDateTime{2026, 7, 15, 0, 30}));
  EXPECT_EQ(neu.text("km"), "30");
  EXPECT_EQ(neu.text("bemerkung"), "Osternacht");
}

// One service with the defaults: the date and time typed where the screen opens, Ctrl+S, and
// no other key. The end follows the item's hours; the focus is back for the next one.
TEST_F(TastaturTest, DienstMitDenVorgabenNurDatumUndStrgS) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor");
    const auto b = fuegeBenutzerEin(db, "Kantorin", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "");
    const auto g = fuegeGemeindeEin(db, "Bovenden", "9,5", "", 1);
    fuegeEntgeltEin(db, "C", "Predigtgottesdienst", 2.0);
    const auto e = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0, 1);
    vorgaben = {b, g, e};
  }
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2026, 11, 3, 20, 15});
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  schreibe("6.12. 10:00");
  druecke(GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 Diensteinsatz verwalten."); })) << sichtbareTexte();

  auto db = test::verbindung();
  const auto zeilen = db.select("SELECT * FROM Dienste");
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(zeilen[0].integer("benutzer_id"), vorgaben[0]);
  EXPECT_EQ(zeilen[0].integer("gemeinde_id"), vorgaben[1]);
  EXPECT_EQ(zeilen[0].integer("entgelt_id"), vorgaben[2]);
  EXPECT_EQ(zeilen[0].integer("datum_von"), toEpochMillis({2026, 12, 6, 10, 0}));
  EXPECT_EQ(zeilen[0].integer("datum_bis"), toEpochMillis({2026, 12, 6, 13, 0}));
  EXPECT_EQ(zeilen[0].integer("stundenGenau"), 3 * 3'600'000);
  EXPECT_EQ(zeilen[0].text("km"), "9,5");
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  EXPECT_TRUE(findeTyp<Gtk::Entry>("Dienstbeginn")->get_text().empty());

  // Ctrl+S from the remark saves too, with an end typed as a time alone past midnight.
  schreibe("24.12. 23:00");
  ASSERT_TRUE(tabBis("Dienstende"));
  schreibe("0:30");
  ASSERT_TRUE(tabBis("Bemerkungen"));
  schreibe("Christnacht");
  druecke(GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("2 Diensteinsätze verwalten."); }))
      << sichtbareTexte();
  const auto zweiter = db.select("SELECT * FROM Dienste ORDER BY dienste_id DESC LIMIT 1").at(0);
  EXPECT_EQ(zweiter.integer("datum_von"), toEpochMillis({2026, 12, 24, 23, 0}));
  EXPECT_EQ(zweiter.integer("datum_bis"), toEpochMillis({2026, 12, 25, 0, 30}));
  EXPECT_EQ(zweiter.text("bemerkung"), "Christnacht");
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();

  // Back from the entry list (Alt+V, Escape) the focus is on the begin again.
  druecke(GDK_KEY_v, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
  druecke(GDK_KEY_Escape);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  EXPECT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
}

// The standard pay-rate list imported with Alt+I: the capture fields appear and the focus
// waits at the begin.
TEST_F(TastaturTest, NachDemImportStehtDerFokusAufDemBeginn) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return sichtbar("Import"); })) << sichtbareTexte();
  druecke(GDK_KEY_i, GDK_MOD1_MASK);
  EXPECT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
}

// A text that is no date says so under its field and stores nothing.
TEST_F(TastaturTest, UngueltigesDatumSagtEsUnterDemFeld) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  schreibe("31.11. 10:00");
  druecke(GDK_KEY_s, GDK_CONTROL_MASK);
  EXPECT_TRUE(sichtbar("Datum und Uhrzeit so eingeben: 24.12.2026 17:00")) << sichtbareTexte();
  auto db = test::verbindung();
  EXPECT_EQ(zaehle(db, "Dienste"), 0);
  // Alt+Z takes the text and its message away.
  druecke(GDK_KEY_z, GDK_MOD1_MASK);
  EXPECT_TRUE(warteBis([&] { return findeTyp<Gtk::Entry>("Dienstbeginn")->get_text().empty(); }));
  EXPECT_FALSE(sichtbar("Datum und Uhrzeit so eingeben: 24.12.2026 17:00")) << sichtbareTexte();
}

// The kilometres come with the employer chosen by the arrow keys, until typed.
TEST_F(TastaturTest, KilometerFolgenDemDienstgeberBisSieGetipptWerden) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    fuegeGemeindeEin(db, "Bovenden", "9,5", "");
    fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  const auto km = [&] {
    return std::string(findeTyp<Gtk::Entry>("Entfernungskilometer")->get_text());
  };
  ASSERT_EQ(km(), "4");
  ASSERT_TRUE(tabBis("Dienstgeber"));
  druecke(GDK_KEY_Down);
  ASSERT_TRUE(warteBis([&] { return km() == "9,5"; })) << km();
  druecke(GDK_KEY_Up);
  ASSERT_TRUE(warteBis([&] { return km() == "4"; })) << km();
  ASSERT_TRUE(tabBis("Entfernungskilometer"));
  druecke(GDK_KEY_BackSpace);
  schreibe("7");
  ASSERT_TRUE(tabBis("Dienstgeber"));
  druecke(GDK_KEY_Down);
  pump(100);
  EXPECT_EQ(km(), "7");
}

// The entry list reads newest first across employers and months, a heading above each month;
// opened with Alt+V and walked with Down from the search.
TEST_F(TastaturTest, DienstlisteNeuesteZuerstMitMonaten) {
  {
    auto db = test::verbindung();
    const auto b = fuegeBenutzerEin(db, "Kantor", 1);
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    const auto bovenden = fuegeGemeindeEin(db, "Bovenden", "9,5", "");
    const auto e = fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
    const auto um = [](int j, int m, int t) { return toEpochMillis({j, m, t, 10, 0}); };
    fuegeDienstEin(db, b, marien, e, um(2026, 12, 6), um(2026, 12, 6), "4", "");
    fuegeDienstEin(db, b, bovenden, e, um(2027, 1, 3), um(2027, 1, 3), "9,5", "");
    fuegeDienstEin(db, b, marien, e, um(2026, 11, 29), um(2026, 11, 29), "4", "");
    fuegeDienstEin(db, b, bovenden, e, um(2026, 12, 24), um(2026, 12, 24), "9,5", "");
  }
  starteApp();
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  druecke(GDK_KEY_v, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Dezember 2026"); })) << sichtbareTexte();
  for (const char* monat : {"Januar 2027", "November 2026"}) {
    EXPECT_TRUE(sichtbar(monat)) << sichtbareTexte();
  }
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Suche nach Dienststelle"; })) << fokusName();
  druecke(GDK_KEY_Down);
  std::vector<std::string> reihe;
  for (int i = 0; i < 4; ++i) {
    reihe.push_back(fokusName());
    druecke(GDK_KEY_Down);
  }
  const std::vector<std::string> erwartet = {
      "Bovenden, So., 3. Jan. 2027", "Bovenden, Do., 24. Dez. 2026",
      "St. Marien, So., 6. Dez. 2026", "St. Marien, So., 29. Nov. 2026"};
  ASSERT_EQ(reihe.size(), erwartet.size());
  for (std::size_t i = 0; i < reihe.size(); ++i) {
    EXPECT_NE(reihe[i].find(erwartet[i]), std::string::npos) << reihe[i];
  }
  // Each heading stands above the first card of its month.
  const auto oben = [&](const std::string& name) {
    Gtk::Widget* w = finde(name);
    EXPECT_NE(w, nullptr) << name;
    int x = 0, y = 0;
    if (w) w->translate_coordinates(*fenster, 0, 0, x, y);
    return y;
  };
  EXPECT_LT(oben("Januar 2027"), oben("Dezember 2026"));
  EXPECT_LT(oben("Dezember 2026"), oben("November 2026"));
}

// A plan from Bovenden: its calendar is named after the second employer and its place names
// the town, so the preview proposes that employer, and for a 45-minute funeral the item that
// fits it. Opened from the drawer, read and taken over by keyboard.
TEST_F(TastaturTest, KalenderimportErkenntDienstgeberUndPassendeVerguetung) {
  // The plan's times are Berlin's; so are the services read back.
  FesteZeitzone zone{"Europe/Berlin"};
  std::int64_t bovenden = 0, ueber30 = 0;
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor", 1);
    fuegeGemeindeEin(db, "St. Marien", "4", "", 1);
    bovenden = fuegeGemeindeEin(db, "Ev.-luth. Kirchengemeinde Bovenden", "9,5", "");
    db.execute("UPDATE Gemeinde SET ort = 'Bovenden' WHERE gemeinde_id = ?", {bovenden});
    fuegeEntgeltEin(db, "B", "Hauptgottesdienst ohne Abendmahl", 2.5, 1);
    fuegeEntgeltEin(db, "D", "Beerdigung bis 30 Min.", 1.5);
    ueber30 = fuegeEntgeltEin(db, "D", "Beerdigung mehr als 30 Min.", 1.75);
    fuegeEntgeltEin(db, "D", "Beerdigung mehr als 45 Min.", 2.0);
  }
  const std::string datei = (test::freshDir("kalender_bovenden") / "plan.ics").string();
  {
    std::ofstream aus(datei, std::ios::binary);
    aus << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Plan//DE\r\n"
           "X-WR-CALNAME:Dienstplan Bovenden\r\nBEGIN:VEVENT\r\nUID:beerdigung-1\r\n"
           "DTSTART;TZID=Europe/Berlin:20261207T140000\r\n"
           "DTEND;TZID=Europe/Berlin:20261207T144500\r\n"
           "SUMMARY:Beerdigung Frau Krüger\r\nLOCATION:Friedhofskapelle Bovenden\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
  }
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2026, 11, 3, 20, 0});
  oeffnen->datei = datei;
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
  druecke(GDK_KEY_F9, GDK_SHIFT_MASK);
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Hilfe"; })) << fokusName();
  // The last item of the drawer.
  druecke(GDK_KEY_End);
  ASSERT_EQ(fokusName(), "Dienste aus Kalender übernehmen…");
  druecke(GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return fokusName() == "Kalenderdatei öffnen…"; })) << fokusName();
  druecke(GDK_KEY_Return);
  // The preview draws its cells from the state; the row as the list shows it.
  Gtk::TreeView* liste = nullptr;
  ASSERT_TRUE(warteBis([&] {
    liste = findeTyp<Gtk::TreeView>("Vorschau");
    return liste && zellTexte(*liste).size() == 1;
  })) << sichtbareTexte();
  const std::vector<std::string> vorschau = zellTexte(*liste).front();
  EXPECT_NE(std::find(vorschau.begin(), vorschau.end(), "Beerdigung Frau Krüger"), vorschau.end());
  std::vector<std::string> koepfe;
  for (Gtk::TreeViewColumn* spalte : liste->get_columns()) koepfe.push_back(spalte->get_title());
  for (const char* kopf : {"Datum", "Zeit", "Titel", "Ort", "Vergütung", "Status"}) {
    EXPECT_NE(std::find(koepfe.begin(), koepfe.end(), kopf), koepfe.end()) << kopf;
  }
  // Datum, Zeit, Titel, Ort, then the employer and the item.
  ASSERT_GE(vorschau.size(), 6u);
  std::vector<std::string> gewaehlt{vorschau[4], vorschau[5]};
  std::sort(gewaehlt.begin(), gewaehlt.end());
  EXPECT_EQ(gewaehlt, (std::vector<std::string>{"Beerdigung mehr als 30 Min.",
                                                "Ev.-luth. Kirchengemeinde Bovenden"}));
  druecke(GDK_KEY_b, GDK_MOD1_MASK);
  auto db = test::verbindung();
  ASSERT_TRUE(warteBis([&] { return zaehle(db, "Dienste") == 1; })) << sichtbareTexte();
  const auto zeile = db.select("SELECT * FROM Dienste").at(0);
  EXPECT_EQ(zeile.integer("gemeinde_id"), bovenden);
  EXPECT_EQ(zeile.integer("entgelt_id"), ueber30);
  EXPECT_EQ(zeile.integer("datum_von"), toEpochMillis({2026, 12, 7, 14, 0}));

  // Back on the main screen the focus waits at the begin.
  druecke(GDK_KEY_Escape);
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  EXPECT_TRUE(warteBis([&] { return fokusName() == "Dienstbeginn"; })) << fokusName();
}

// Tab walks every screen as it reads: top to bottom, and left to right within a row.
TEST_F(TastaturTest, TabFolgtDemAufbauJederSeite) {
  {
    auto db = test::verbindung();
    const auto b = fuegeBenutzerEin(db, "Kantor", 1);
    const auto g = fuegeGemeindeEin(db, "St. Marien", "12", "", 1);
    fuegeGemeindeEin(db, "St. Petri", "30");
    const auto e = fuegeEntgeltEin(db, "A", "Gottesdienst", 1.5, 1);
    fuegeDienstEin(db, b, g, e, 1'700'000'000'000, 1'700'005'400'000, "12", "Probe");
  }
  starteApp();

  struct Seite {
    std::string name;
    std::function<void()> oeffnen;
  };
  const auto ausDrawer = [this](const char* menue, const char* eintrag) {
    return [this, menue, eintrag] {
      klicke(menue);
      klicke(eintrag);
    };
  };
  const auto ausListe = [this](const char* menue, const char* eintrag, const char* knopf) {
    return [this, menue, eintrag, knopf] {
      klicke(menue);
      klicke(eintrag);
      ASSERT_TRUE(warteBis([&] { return sichtbar(knopf); })) << sichtbareTexte();
      klicke(knopf);
    };
  };
  const std::vector<Seite> seiten = {
      {"Startseite", [] {}},
      {"Benutzer", ausDrawer("Navigationsmenü öffnen", "Persönliche Daten")},
      {"Benutzerformular",
       ausListe("Navigationsmenü öffnen", "Persönliche Daten", "Bearbeiten: 1 - Kantor")},
      {"Dienstgeber", ausDrawer("Navigationsmenü öffnen", "Dienststelle(n) verwalten")},
      {"Dienstgeberformular",
       ausListe("Navigationsmenü öffnen", "Dienststelle(n) verwalten", "Hinzufügen")},
      {"Vergütungen", ausDrawer("Navigationsmenü öffnen", "Vergütungstabelle festlegen")},
      {"Vergütungsformular",
       ausListe("Navigationsmenü öffnen", "Vergütungstabelle festlegen", "Hinzufügen")},
      {"Excel-Export", ausDrawer("Export-Menü öffnen", "Export nach Excel")},
      {"PDF-Export", ausDrawer("Export-Menü öffnen", "Drucken (Wendholm)...")},
      {"Über", ausDrawer("Navigationsmenü öffnen", "Info")},
      {"Diensteinsätze", [this] { klicke("1 Diensteinsatz verwalten."); }},
  };

  for (const Seite& seite : seiten) {
    SCOPED_TRACE(seite.name);
    seite.oeffnen();
    pump(150);
    fenster->unset_focus();
    struct Halt {
      std::string name;
      Gdk::Rectangle r;
    };
    std::vector<Halt> weg;
    for (int i = 0; i < 80; ++i) {
      druecke(GDK_KEY_Tab);
      Gtk::Widget* fokus = fenster->get_focus();
      if (!fokus) break;
      Halt h{fokusName(), lage(*fokus)};
      if (!weg.empty() && h.name == weg.front().name && h.r == weg.front().r) break;
      weg.push_back(h);
    }
    ASSERT_GE(weg.size(), 2u);
    std::ostringstream protokoll;
    for (const auto& h : weg) {
      protokoll << "  " << h.name << " @" << h.r.get_x() << "," << h.r.get_y() << " "
                << h.r.get_width() << "x" << h.r.get_height() << "\n";
    }
    for (std::size_t i = 1; i < weg.size(); ++i) {
      const Gdk::Rectangle& a = weg[i - 1].r;
      const Gdk::Rectangle& b = weg[i].r;
      const int bMitte = b.get_y() + b.get_height() / 2;
      const bool darunter = bMitte >= a.get_y() + a.get_height();
      const bool gleicheZeile = bMitte >= a.get_y() && bMitte < a.get_y() + a.get_height();
      const bool rechts = b.get_x() >= a.get_x() + a.get_width() / 2;
      EXPECT_TRUE(darunter || (gleicheZeile && rechts))
          << weg[i - 1].name << " -> " << weg[i].name << "\n"
          << protokoll.str();
    }
    while (app->navigator().depth() > 1) {
      druecke(GDK_KEY_Escape);
      pump(50);
    }
  }
}

}  // namespace
}  // namespace orvel::test
