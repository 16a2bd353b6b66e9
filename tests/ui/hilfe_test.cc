// The help opens from the right drawer's "Hilfe" and with F1: in the desktop's help viewer where
// one is registered and the pages are installed, else as a page inside the program with the
// same text. Ctrl+? shows every keyboard shortcut.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "eigener_desktop.h"
#include "hilfe.h"
#include "tastenkuerzel_fenster.h"
#include "test_home.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

class HilfeTest : public UiTest {
 protected:
  void SetUp() override {
    if (gtkLaeuft())
      GTEST_SKIP() << "braucht einen eigenen Prozess (ctest startet jeden Test einzeln)";
    EigenerDesktop::einrichten();
  }
  void drueckeF1() {
    taste(*app, GDK_KEY_F1);
    pump(100);
  }
};

TEST_F(HilfeTest, OhneBetrachterZeigtDasProgrammDieSeitenSelbst) {
  UiTest::SetUp();
  starteApp();
  klicke("Export-Menü öffnen");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Hilfe"); })) << sichtbareTexte();
  klicke("Hilfe");
  ASSERT_TRUE(warteBis([&] { return app->navigator().topRoute() == routen::kHilfe; }))
      << sichtbareTexte();
  EXPECT_EQ(app->navigator().depth(), 2u);
  // The guide page first, every topic in the list, a step and a key combination as written.
  EXPECT_TRUE(sichtbar("Hilfe zu Orvel Dienst")) << sichtbareTexte();
  for (const char* seite :
       {"Erste Schritte", "Einen Dienst erfassen", "Die Liste der Dienste",
        "Abrechnung als Tabelle", "Meldeformular als PDF", "Die Jahresübersicht",
        "Dienste als Kalender exportieren", "Dienste aus Kalender übernehmen",
        "Daten sichern und wiederherstellen", "Einstellungen", "Fahrten und Kilometergeld"}) {
    EXPECT_NE(finde(seite), nullptr) << seite << "\n" << sichtbareTexte();
  }
  EXPECT_NE(sichtbareTexte().find("Strg+? zeigt alle Tastenkürzel."), std::string::npos)
      << sichtbareTexte();
  klicke("Daten sichern und wiederherstellen");
  EXPECT_TRUE(warteBis([&] { return sichtbar("Eine Sicherung wiederherstellen"); }))
      << sichtbareTexte();

  // F1 on the help itself opens no second one; back on the main screen it opens it again.
  drueckeF1();
  EXPECT_EQ(app->navigator().depth(), 2u);
  ASSERT_TRUE(app->navigator().back());
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  drueckeF1();
  EXPECT_TRUE(warteBis([&] { return app->navigator().topRoute() == routen::kHilfe; }));
}

// Arrows move through the list of pages without opening them, so that Tab can leave the list
// for the text of the page shown; Enter opens a page. A cross-reference in the text is a link:
// Enter on it opens the page it names, at its section.
TEST_F(HilfeTest, ListeOeffnetErstMitEnterUndVerweiseFuehrenZuIhrerSeite) {
  UiTest::SetUp();
  starteApp();
  drueckeF1();
  ASSERT_TRUE(warteBis([&] { return app->navigator().topRoute() == routen::kHilfe; }));
  const auto fokus = [&]() -> Gtk::Widget& { return *fenster->get_focus(); };
  ASSERT_NE(fenster->get_focus(), nullptr);
  ASSERT_NE(dynamic_cast<Gtk::ListBoxRow*>(&fokus()), nullptr);
  for (int schritt = 0; zugriffsName(fokus()) != "Daten sichern und wiederherstellen"; ++schritt) {
    ASSERT_LT(schritt, 12) << zugriffsName(fokus());
    taste(fokus(), GDK_KEY_Down);
    // The guide page stays until a row is activated.
    ASSERT_TRUE(sichtbar("Hilfe zu Orvel Dienst")) << zugriffsName(fokus());
    ASSERT_FALSE(sichtbar("Eine Sicherung wiederherstellen"));
  }
  taste(fokus(), GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Eine Sicherung wiederherstellen"); }))
      << sichtbareTexte();
  EXPECT_FALSE(sichtbar("Hilfe zu Orvel Dienst"));
  // Tab leaves the list for the page's own text.
  taste(fokus(), GDK_KEY_Tab);
  auto* titel = dynamic_cast<Gtk::Label*>(&fokus());
  ASSERT_NE(titel, nullptr) << zugriffsName(fokus());
  EXPECT_EQ(titel->get_text(), "Daten sichern und wiederherstellen");

  klicke("Einstellungen");
  const std::string absatz =
      "Die Sicherungen im Sicherungsordner mit Datum, Größe und Inhalt. Mit Wiederherstellen "
      "holen Sie eine davon zurück (siehe Eine Sicherung wiederherstellen).";
  ASSERT_TRUE(warteBis([&] { return findeTyp<Gtk::Label>(absatz) != nullptr; }))
      << sichtbareTexte();
  Gtk::Label* verweis = findeTyp<Gtk::Label>(absatz);
  const std::string markup = verweis->get_label();
  EXPECT_NE(markup.find(
                "<a href=\"datensicherung#wiederherstellen\">Eine Sicherung wiederherstellen</a>"),
            std::string::npos)
      << markup;
  EXPECT_FALSE(sichtbar("Eine Sicherung wiederherstellen"));
  taste(*verweis, GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Eine Sicherung wiederherstellen"); }))
      << sichtbareTexte();
  // Reading goes on at the section's heading.
  auto* ueberschrift = dynamic_cast<Gtk::Label*>(&fokus());
  ASSERT_NE(ueberschrift, nullptr);
  EXPECT_EQ(ueberschrift->get_text(), "Eine Sicherung wiederherstellen");
  // The related page closes the page, as a link too.
  EXPECT_NE(findeTyp<Gtk::Label>("Siehe auch: Einstellungen"), nullptr) << sichtbareTexte();
}

TEST_F(HilfeTest, MitBetrachterOeffnetF1DieInstalliertenSeiten) {
  const auto betrachter =
      EigenerDesktop::registriere("orvel-test-hilfe", {"x-scheme-handler/help"});
  // Installed where a help viewer looks for them: the data folders' help/<language>/<name>.
  const fs::path installiert = fs::path(g_getenv("XDG_DATA_HOME")) / "help" / "de" / Hilfe::kName;
  fs::create_directories(installiert);
  fs::copy(fs::path(ORVEL_SOURCE_DIR) / "help" / "de" / Hilfe::kName, installiert);
  UiTest::SetUp();
  starteApp();
  drueckeF1();
  ASSERT_TRUE(warteBis([&] { return !EigenerDesktop::aufrufe(betrachter).empty(); }, 10000));
  EXPECT_EQ(EigenerDesktop::aufrufe(betrachter), std::vector<std::string>{"help:orvel-dienst"});
  EXPECT_EQ(app->navigator().depth(), 1u);
}

TEST_F(HilfeTest, StrgFragezeichenZeigtAlleTastenkuerzel) {
  UiTest::SetUp();
  starteApp();
  taste(*app, GDK_KEY_question, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  Gtk::ShortcutsWindow* fenster = nullptr;
  ASSERT_TRUE(warteBis([&] {
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
      if (auto* s = dynamic_cast<Gtk::ShortcutsWindow*>(w); s && s->get_visible()) fenster = s;
    }
    return fenster != nullptr;
  }));
  std::set<std::string> gezeigt;
  std::vector<GtkWidget*> offen{GTK_WIDGET(fenster->gobj())};
  while (!offen.empty()) {
    GtkWidget* w = offen.back();
    offen.pop_back();
    if (GTK_IS_SHORTCUTS_SHORTCUT(w)) {
      gchar* titel = nullptr;
      gchar* tasten = nullptr;
      g_object_get(w, "title", &titel, "accelerator", &tasten, nullptr);
      gezeigt.insert(std::string(titel) + " = " + tasten);
      g_free(titel);
      g_free(tasten);
    }
    if (GTK_IS_CONTAINER(w)) {
      gtk_container_forall(
          GTK_CONTAINER(w),
          [](GtkWidget* kind, gpointer liste) {
            static_cast<std::vector<GtkWidget*>*>(liste)->push_back(kind);
          },
          &offen);
    }
  }
  std::set<std::string> erwartet;
  for (const auto& k : alleTastenkuerzel())
    erwartet.insert(std::string(k.titel) + " = " + k.tasten);
  EXPECT_EQ(gezeigt, erwartet);
  // The keys the screens handle themselves are all there.
  for (const char* tasten : {"F1", "<Primary>question", "F9", "<Shift>F9", "<Primary>s", "Escape",
                             "<Alt>Left", "Menu <Shift>F10", "<Primary>j", "Left Right"}) {
    bool da = false;
    for (const auto& k : alleTastenkuerzel()) da = da || std::string(k.tasten) == tasten;
    EXPECT_TRUE(da) << tasten;
  }
}

}  // namespace
}  // namespace orvel::test
