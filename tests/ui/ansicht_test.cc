// What a person sees on every screen, measured from the drawn pixels: each text stands out
// from the ground it is drawn on in the light and the dark theme, and each screen's main
// button is in view at the two window sizes the program is made for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "fixture_db.h"
#include "navigator.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "snack_bar.h"
#include "ui_harness.h"
#include "util/farb_kontrast.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

constexpr double kMindestKontrast = 4.5;

struct Rechteck {
  int x = 0, y = 0, breite = 0, hoehe = 0;
  int rechts() const { return x + breite; }
  int unten() const { return y + hoehe; }
};

Rechteck schnitt(const Rechteck& a, const Rechteck& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::max(0, std::min(a.rechts(), b.rechts()) - x),
          std::max(0, std::min(a.unten(), b.unten()) - y)};
}

// The widget's box in the window, cut to what every widget around it shows (a scrolled
// viewport shows only part of its content).
Rechteck sichtbarerTeil(Gtk::Widget& w, Gtk::Widget& fenster) {
  const auto box = [&](Gtk::Widget& v) {
    int x = 0, y = 0;
    v.translate_coordinates(fenster, 0, 0, x, y);
    return Rechteck{x, y, v.get_allocated_width(), v.get_allocated_height()};
  };
  Rechteck r = box(w);
  for (Gtk::Widget* v = w.get_parent(); v && v != &fenster; v = v->get_parent()) {
    r = schnitt(r, box(*v));
  }
  return schnitt(r, {0, 0, fenster.get_allocated_width(), fenster.get_allocated_height()});
}

// Every widget under the root, the internal ones (a drop-down's value) included.
void alleWidgets(GtkWidget* w, std::vector<Gtk::Widget*>& aus) {
  aus.push_back(Glib::wrap(w));
  if (GTK_IS_CONTAINER(w)) {
    gtk_container_forall(
        GTK_CONTAINER(w),
        [](GtkWidget* kind, gpointer daten) {
          alleWidgets(kind, *static_cast<std::vector<Gtk::Widget*>*>(daten));
        },
        &aus);
  }
}

bool gezeigt(Gtk::Widget& w) { return w.get_mapped() && w.is_visible() && w.is_sensitive(); }

// The text a widget draws, as far as a person reads it; empty for none.
std::string textVon(Gtk::Widget& w) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&w)) return label->get_text();
  if (auto* feld = dynamic_cast<Gtk::Entry*>(&w)) return feld->get_text();
  if (GTK_IS_CELL_VIEW(w.gobj())) {
    // A drop-down's value: named after its drop-down.
    if (auto* combo = dynamic_cast<Gtk::ComboBox*>(w.get_parent())) {
      if (combo->get_active_row_number() >= 0) return "Wert von " + zugriffsName(*combo);
    }
  }
  return "";
}

Farbe farbeAus(std::uint32_t p) {
  return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0};
}

struct Befund {
  std::string text;
  double kontrast;
};

// Draws the window and measures each visible text (under `nurIn` only, when given): its
// ground is the commonest colour of its box, its colour the pixel that differs most from it.
// Texts on a picture (no colour covers a third of the box) are left out: they carry their own
// shadow.
std::vector<Befund> kontraste(Gtk::Window& fenster, Gtk::Widget* nurIn = nullptr) {
  layoutJetzt(fenster);
  const int breite = fenster.get_allocated_width(), hoehe = fenster.get_allocated_height();
  auto flaeche = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, breite, hoehe);
  {
    auto cr = Cairo::Context::create(flaeche);
    gtk_widget_draw(GTK_WIDGET(fenster.gobj()), cr->cobj());
  }
  flaeche->flush();
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(flaeche->get_data() +
                                                  y * flaeche->get_stride())[x] &
           0xffffffu;
  };
  std::vector<Gtk::Widget*> widgets;
  alleWidgets(GTK_WIDGET((nurIn ? nurIn : &fenster)->gobj()), widgets);
  std::vector<Befund> befunde;
  for (Gtk::Widget* w : widgets) {
    const std::string text = textVon(*w);
    if (std::count_if(text.begin(), text.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) != 0;
        }) < 2) {
      continue;
    }
    bool ganzGezeigt = true;
    for (Gtk::Widget* v = w; v; v = v->get_parent()) ganzGezeigt = ganzGezeigt && gezeigt(*v);
    if (!ganzGezeigt) continue;
    const Rechteck r = sichtbarerTeil(*w, fenster);
    if (r.breite < 6 || r.hoehe < 6) continue;
    std::map<std::uint32_t, int> haeufigkeit;
    for (int y = r.y; y < r.unten(); ++y) {
      for (int x = r.x; x < r.rechts(); ++x) ++haeufigkeit[pixel(x, y)];
    }
    const auto grund = std::max_element(haeufigkeit.begin(), haeufigkeit.end(),
                                        [](auto& a, auto& b) { return a.second < b.second; });
    if (grund->second * 3 < r.breite * r.hoehe) continue;
    double bester = 1;
    for (const auto& [farbe, anzahl] : haeufigkeit) {
      bester = std::max(bester, kontrast(farbeAus(farbe), farbeAus(grund->first)));
    }
    befunde.push_back({text, bester});
  }
  return befunde;
}

std::string schwache(const std::vector<Befund>& befunde) {
  std::ostringstream aus;
  for (const Befund& b : befunde) {
    if (b.kontrast < kMindestKontrast) aus << "  " << b.kontrast << " : 1  " << b.text << "\n";
  }
  return aus.str();
}

struct Bildschirm {
  Route route;
  // Which of the seeded rows the screen opens on.
  enum class Zeile { keine, benutzer, gemeinde, entgelt, dienst } zeile;
  // The name of the button the screen is there for; none where it has no main button.
  const char* hauptKnopf;
};

const Bildschirm kBildschirme[] = {
    {routen::kHome, Bildschirm::Zeile::keine, "Speichern"},
    {routen::kGotoBenutzer, Bildschirm::Zeile::keine, "Hinzufügen"},
    {routen::kEditBenutzer, Bildschirm::Zeile::benutzer, "Aktualisieren"},
    {routen::kGotoGemeinde, Bildschirm::Zeile::keine, "Hinzufügen"},
    {routen::kEditGemeinde, Bildschirm::Zeile::gemeinde, "Aktualisieren"},
    {routen::kGotoEntgelttabelle, Bildschirm::Zeile::keine, "Hinzufügen"},
    {routen::kEditEntgelttabelle, Bildschirm::Zeile::entgelt, "Aktualisieren"},
    {routen::kAlleDiensteList, Bildschirm::Zeile::keine, nullptr},
    {routen::kDienstEditSeite, Bildschirm::Zeile::dienst, "Änderungen speichern"},
    {routen::kGotoExcelexport, Bildschirm::Zeile::keine, "Daten exportieren"},
    {routen::kGotoPdfWendholmExport, Bildschirm::Zeile::keine, "Daten exportieren"},
    {routen::kGotoJahresUebersicht, Bildschirm::Zeile::keine, "Als PDF speichern"},
    {routen::kGotoKalenderExport, Bildschirm::Zeile::keine, "Daten exportieren"},
    {routen::kGotoKalenderImport, Bildschirm::Zeile::keine, "Übernehmen"},
    {routen::kEinstellungen, Bildschirm::Zeile::keine, nullptr},
    {routen::kGotoUeberMich, Bildschirm::Zeile::keine, nullptr},
};

class AnsichtTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    // One user, fourteen employers with long names, a pay-rate item of every coloured group
    // (the orange one is the default, so the main screen shows it chosen), and services.
    db::Connection db = verbindung();
    _benutzer = fuegeBenutzerEin(db, "Clara Wieck", 1);
    std::vector<std::int64_t> gemeinden;
    for (int i = 0; i < 14; ++i) {
      gemeinden.push_back(fuegeGemeindeEin(
          db, "Evangelisch-lutherische Kirchengemeinde St. Marien Bezirk " + std::to_string(i + 1),
          "12", "", i == 0 ? 1 : 0));
    }
    _gemeinde = gemeinden.front();
    for (const char* gruppe : {"A", "B", "C", "D", "I", "M", "U", "V"}) {
      const auto id = fuegeEntgeltEin(db, gruppe, std::string("Dienst der Gruppe ") + gruppe, 2.0,
                                      std::string(gruppe) == "B" ? 1 : 0);
      if (std::string(gruppe) == "U") _entgelt = id;
    }
    for (int monat = 1; monat <= 12; ++monat) {
      const auto von = toEpochMillis(LocalDateTime{2024, monat, 7, 10, 0});
      _dienst = fuegeDienstEin(db, _benutzer, gemeinden[static_cast<std::size_t>(monat)], _entgelt,
                               von, von + 3600000, "12", "Vertretung");
    }
  }

  std::optional<std::int64_t> argument(Bildschirm::Zeile zeile) const {
    switch (zeile) {
      case Bildschirm::Zeile::benutzer:
        return _benutzer;
      case Bildschirm::Zeile::gemeinde:
        return _gemeinde;
      case Bildschirm::Zeile::entgelt:
        return _entgelt;
      case Bildschirm::Zeile::dienst:
        return _dienst;
      case Bildschirm::Zeile::keine:
        break;
    }
    return std::nullopt;
  }

  // Opens the screen above the main screen (the main screen itself stays).
  void oeffne(const Bildschirm& b) {
    if (b.route == routen::kHome) return;
    app->navigator().push(b.route, {}, argument(b.zeile));
    ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; })) << b.route;
    pump(60);
  }

  void schliesse(const Bildschirm& b) {
    if (b.route == routen::kHome) return;
    app->navigator().back();
    ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; })) << b.route;
    pump(30);
  }

  void groesse(int breite, int hoehe) {
    fenster->resize(breite, hoehe);
    warteBis([&] {
      return fenster->get_allocated_width() == breite && fenster->get_allocated_height() == hoehe;
    });
    pump(60);
  }

  std::int64_t _benutzer = 0, _gemeinde = 0, _entgelt = 0, _dienst = 0;
};

TEST_F(AnsichtTest, JederTextHebtSichHellWieDunkelAb) {
  starteApp();
  for (const bool dunkel : {false, true}) {
    SCOPED_TRACE(dunkel ? "dunkel" : "hell");
    app->setDark(dunkel);
    pump(100);
    for (const Bildschirm& b : kBildschirme) {
      ASSERT_NO_FATAL_FAILURE(oeffne(b));
      const auto befunde = kontraste(*fenster);
      // Enough texts were measured to mean something.
      EXPECT_GE(befunde.size(), 3u) << b.route << "\n" << sichtbareTexte();
      EXPECT_EQ(schwache(befunde), "") << b.route;
      ASSERT_NO_FATAL_FAILURE(schliesse(b));
    }
    // The drawers, over the main screen: only their own texts are meant to be read.
    for (const char* knopf : {"Navigationsmenü öffnen", "Export-Menü öffnen"}) {
      klicke(knopf);
      const char* name = std::string(knopf).rfind("Navigation", 0) == 0 ? "Navigation" : "Export";
      ASSERT_TRUE(warteBis([&] { return finde(name) && finde(name)->get_mapped(); })) << name;
      pump(60);
      const auto befunde = kontraste(*fenster, finde(name));
      EXPECT_GE(befunde.size(), 3u) << name;
      EXPECT_EQ(schwache(befunde), "") << name;
      taste(*app, GDK_KEY_Escape);
      pump(60);
    }
    // A message at the bottom of the window.
    app->snackBar().show("Diensteinsatz wurde gespeichert");
    ASSERT_TRUE(warteBis([&] { return finde("Diensteinsatz wurde gespeichert") != nullptr; }));
    pump(300);
    const auto befunde = kontraste(*fenster, &app->snackBar());
    ASSERT_EQ(befunde.size(), 1u);
    EXPECT_GE(befunde[0].kontrast, kMindestKontrast);
  }
}

// The settings page keeps the frame of the other pages: its texts and its switch keep a margin
// from both edges of the window, at both sizes. The year overview opens at its top, with the
// period chooser in view, and its parish names are whole where the window has room.
TEST_F(AnsichtTest, EinstellungenMitRandUndJahresuebersichtObenOffen) {
  starteApp();
  for (const auto& [breite, hoehe] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
    groesse(breite, hoehe);
    const Bildschirm einstellungen{routen::kEinstellungen, Bildschirm::Zeile::keine, nullptr};
    ASSERT_NO_FATAL_FAILURE(oeffne(einstellungen));
    for (const char* name : {"Datensicherung", "Automatische Datensicherung (einmal am Tag)",
                             "Darstellung", "Übungsleiterfreibetrag"}) {
      Gtk::Widget* w = nullptr;
      for (Gtk::Widget* kandidat : findeAlle(name)) {
        if (kandidat->get_mapped()) w = kandidat;
      }
      ASSERT_NE(w, nullptr) << name << "\n" << sichtbareTexte();
      const Rechteck r = sichtbarerTeil(*w, *fenster);
      EXPECT_GE(r.x, 16) << name;
      EXPECT_LE(r.rechts(), breite - 16) << name;
    }
    ASSERT_NO_FATAL_FAILURE(schliesse(einstellungen));

    const Bildschirm uebersicht{routen::kGotoJahresUebersicht, Bildschirm::Zeile::keine, nullptr};
    ASSERT_NO_FATAL_FAILURE(oeffne(uebersicht));
    pump(300);
    // Whole names never widen the page beyond the window.
    EXPECT_EQ(fenster->get_allocated_width(), breite);
    Gtk::ScrolledWindow* rollbar = nullptr;
    for (Gtk::Widget* p = finde("Zeitraum"); p; p = p->get_parent()) {
      if (auto* r = dynamic_cast<Gtk::ScrolledWindow*>(p)) rollbar = r;
    }
    ASSERT_NE(rollbar, nullptr) << sichtbareTexte();
    EXPECT_EQ(rollbar->get_vadjustment()->get_value(), rollbar->get_vadjustment()->get_lower());
    const Rechteck zeitraum = sichtbarerTeil(*finde("Zeitraum"), *fenster);
    EXPECT_GT(zeitraum.hoehe, 0) << "the period chooser is out of view";
    // "Evangelisch-lutherische Kirchengemeinde St. Marien Bezirk 2" (59 characters) may be
    // cut, but the table keeps at least 40 of its characters (30 beside the chart at 1024).
    bool gesehen = false;
    for (Gtk::Widget* w :
         findeAlle("Evangelisch-lutherische Kirchengemeinde St. Marien Bezirk 2")) {
      auto* l = dynamic_cast<Gtk::Label*>(w);
      if (!l || !l->get_mapped()) continue;
      gesehen = true;
      const int zeichen = l->get_pango_context()
                              ->get_metrics(l->get_pango_context()->get_font_description())
                              .get_approximate_char_width() /
                          PANGO_SCALE;
      EXPECT_GE(l->get_allocated_width(), (breite == 1280 ? 40 : 30) * zeichen);
    }
    EXPECT_TRUE(gesehen) << sichtbareTexte();
    ASSERT_NO_FATAL_FAILURE(schliesse(uebersicht));
  }
}

// A drawer whose rows do not fit the window scrolls with a bar that is always visible, so that
// its last rows ("Info") are known to be there; where they fit, no bar shows.
TEST_F(AnsichtTest, SchubladenZeigenDassSieRollen) {
  starteApp();
  for (const auto& [breite, hoehe] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
    groesse(breite, hoehe);
    for (const char* knopf : {"Navigationsmenü öffnen", "Export-Menü öffnen"}) {
      SCOPED_TRACE(knopf);
      klicke(knopf);
      const char* name = std::string(knopf).rfind("Navigation", 0) == 0 ? "Navigation" : "Export";
      ASSERT_TRUE(warteBis([&] { return finde(name) && finde(name)->get_mapped(); })) << name;
      pump(200);
      Gtk::ScrolledWindow* rollbar = nullptr;
      std::function<void(Gtk::Widget&)> suche = [&](Gtk::Widget& w) {
        if (auto* r = dynamic_cast<Gtk::ScrolledWindow*>(&w); r && r->get_mapped()) rollbar = r;
        if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
          for (Gtk::Widget* k : c->get_children()) suche(*k);
        }
      };
      suche(*finde(name));
      ASSERT_NE(rollbar, nullptr);
      const auto a = rollbar->get_vadjustment();
      const bool passtNicht = a->get_upper() - a->get_lower() > a->get_page_size() + 0.5;
      EXPECT_FALSE(rollbar->get_overlay_scrolling());
      EXPECT_EQ(rollbar->get_vscrollbar()->get_mapped(), passtNicht);
      if (breite == 1024 && std::string(name) == "Navigation") {
        EXPECT_TRUE(passtNicht) << "the navigation drawer fits 600 pixels; test its cue elsewhere";
      }
      taste(*app, GDK_KEY_Escape);
      pump(60);
    }
  }
}

TEST_F(AnsichtTest, HauptknopfOhneRollenImFenster) {
  starteApp();
  for (const auto& [breite, hoehe] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
    groesse(breite, hoehe);
    EXPECT_EQ(fenster->get_allocated_height(), hoehe) << "the window does not fit the screen";
    for (const Bildschirm& b : kBildschirme) {
      if (!b.hauptKnopf) continue;
      ASSERT_NO_FATAL_FAILURE(oeffne(b));
      Gtk::Widget* knopf = nullptr;
      for (Gtk::Widget* w : findeAlle(b.hauptKnopf)) {
        if (dynamic_cast<Gtk::Button*>(w)) knopf = w;
      }
      ASSERT_NE(knopf, nullptr) << b.route << "\n" << sichtbareTexte();
      const Rechteck sichtbar = sichtbarerTeil(*knopf, *fenster);
      EXPECT_EQ(sichtbar.breite, knopf->get_allocated_width()) << b.route;
      EXPECT_EQ(sichtbar.hoehe, knopf->get_allocated_height()) << b.route;
      EXPECT_LE(sichtbar.unten(), hoehe) << b.route;
      EXPECT_GT(sichtbar.hoehe, 0) << b.route;

      // A message takes its own room: it never lies over the button.
      if (b.route == routen::kHome) {
        app->snackBar().show("Diensteinsatz wurde gespeichert");
        ASSERT_TRUE(warteBis([&] { return app->snackBar().get_child_revealed(); }));
        pump(100);
        const Rechteck meldung = sichtbarerTeil(app->snackBar(), *fenster);
        const Rechteck knopfJetzt = sichtbarerTeil(*knopf, *fenster);
        EXPECT_GT(meldung.hoehe, 0);
        EXPECT_EQ(knopfJetzt.hoehe, knopf->get_allocated_height());
        const Rechteck ueber = schnitt(meldung, knopfJetzt);
        EXPECT_TRUE(ueber.breite == 0 || ueber.hoehe == 0)
            << "message at y " << meldung.y << ", button at y " << knopfJetzt.y;
      }
      ASSERT_NO_FATAL_FAILURE(schliesse(b));
    }
    // The left drawer's last entry.
    klicke("Navigationsmenü öffnen");
    const char* letzter = AlleDiensteSeiteState::kLinkeEintraege.back().label;
    ASSERT_TRUE(warteBis([&] { return findeTyp<Gtk::ListBoxRow>(letzter) != nullptr; }));
    pump(60);
    auto* zeile = findeTyp<Gtk::ListBoxRow>(letzter);
    ASSERT_NE(zeile, nullptr);
    // Keyboard users reach it: moving the focus there scrolls it into view.
    zeile->grab_focus();
    pump(100);
    const Rechteck sichtbar = sichtbarerTeil(*zeile, *fenster);
    EXPECT_EQ(sichtbar.hoehe, zeile->get_allocated_height()) << letzter;
    EXPECT_LE(sichtbar.unten(), hoehe);
    taste(*app, GDK_KEY_Escape);
    pump(60);
  }
}

// The shortcuts window fits a 1024×600 screen, close button and all.
TEST_F(AnsichtTest, TastenkuerzelFensterPasstAufKleinenBildschirm) {
  starteApp();
  Gtk::ShortcutsWindow& kuerzel = app->zeigeTastenkuerzel();
  ASSERT_TRUE(warteBis([&] { return kuerzel.get_mapped(); }));
  pump(100);
  int minBreite = 0, natBreite = 0, minHoehe = 0, natHoehe = 0;
  kuerzel.get_preferred_width(minBreite, natBreite);
  kuerzel.get_preferred_height_for_width(std::min(natBreite, 1024), minHoehe, natHoehe);
  EXPECT_LE(natBreite, 1024);
  EXPECT_LE(natHoehe, 600);
  EXPECT_LE(kuerzel.get_allocated_width(), 1024);
  EXPECT_LE(kuerzel.get_allocated_height(), 600);
  kuerzel.hide();
}

// With fourteen employers to choose from, the report form's hint stands whole in view when the
// screen opens, at both sizes: it is read before the employers, not found below them.
TEST_F(AnsichtTest, PdfHinweisOhneRollenImBlick) {
  starteApp();
  const Bildschirm pdf{routen::kGotoPdfWendholmExport, Bildschirm::Zeile::keine, nullptr};
  for (const auto& [breite, hoehe] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
    groesse(breite, hoehe);
    ASSERT_NO_FATAL_FAILURE(oeffne(pdf));
    Gtk::Widget* hinweis = finde(PdfWendholmExportState::kHinweis);
    ASSERT_NE(hinweis, nullptr) << sichtbareTexte();
    const Rechteck r = sichtbarerTeil(*hinweis, *fenster);
    EXPECT_EQ(r.hoehe, hinweis->get_allocated_height());
    EXPECT_EQ(r.breite, hinweis->get_allocated_width());
    EXPECT_GT(r.hoehe, 0);
    EXPECT_LE(r.unten(), hoehe);
    ASSERT_NO_FATAL_FAILURE(schliesse(pdf));
  }
}

}  // namespace
}  // namespace orvel::test
