// The toolkit's own texts are German even when the desktop speaks English: the process starts
// with an English environment, and the program's start-up has to turn it German.

#include <cairomm/surface.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "test_home.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

class EnglischerDesktop : public UiTest {
 protected:
  void SetUp() override {
    if (gtkLaeuft()) {
      GTEST_SKIP() << "braucht einen eigenen Prozess (ctest startet jeden Test einzeln)";
    }
    g_setenv("LANG", "en_US.UTF-8", TRUE);
    g_setenv("LANGUAGE", "en", TRUE);
    g_unsetenv("LC_ALL");
    g_unsetenv("LC_MESSAGES");
    g_unsetenv("LC_TIME");
    UiTest::SetUp();
  }
};

// The item texts of the entry's context menu, without their mnemonic marks.
std::set<std::string> menueTexte(Gtk::Entry& eingabe) {
  std::set<std::string> texte;
  for (GList* m = gtk_menu_get_for_attach_widget(GTK_WIDGET(eingabe.gobj())); m; m = m->next) {
    GList* kinder = gtk_container_get_children(GTK_CONTAINER(m->data));
    for (GList* k = kinder; k; k = k->next) {
      if (!GTK_IS_MENU_ITEM(k->data)) continue;
      const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(k->data));
      if (!label) continue;
      std::string text = label;
      text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
      texte.insert(text);
    }
    g_list_free(kinder);
  }
  return texte;
}

// What the calendar really draws, read back from a PDF of it.
std::string gezeichneterText(Gtk::Widget& widget) {
  layoutJetzt(widget);
  const auto datei = (freshDir("kalender") / "kalender.pdf").string();
  {
    auto flaeche = Cairo::PdfSurface::create(datei, widget.get_allocated_width(),
                                             widget.get_allocated_height());
    auto cr = Cairo::Context::create(flaeche);
    gtk_widget_draw(widget.gobj(), cr->cobj());
    flaeche->finish();
  }
  std::string text;
  gchar* aus = nullptr;
  gint status = 0;
  const std::string befehl = "pdftotext -enc UTF-8 '" + datei + "' -";
  if (g_spawn_command_line_sync(befehl.c_str(), &aus, nullptr, &status, nullptr) && aus) {
    text = aus;
  }
  g_free(aus);
  return text;
}

TEST_F(EnglischerDesktop, KontextmenueUndKalenderSindDeutsch) {
  starteApp();
  // The entry's own menu, as the menu key opens it.
  klicke("Benutzer hinzufügen");
  ASSERT_TRUE(warteBis([&] { return findeTyp<Gtk::Entry>("Benutzername") != nullptr; }))
      << sichtbareTexte();
  auto* eingabe = findeTyp<Gtk::Entry>("Benutzername");
  tippe(*eingabe, "Kantor");
  taste(*eingabe, GDK_KEY_Menu);
  ASSERT_TRUE(warteBis([&] { return !menueTexte(*eingabe).empty(); }));
  const auto texte = menueTexte(*eingabe);
  for (const char* erwartet :
       {"Ausschneiden", "Kopieren", "Einfügen", "Löschen", "Alles auswählen"}) {
    EXPECT_TRUE(texte.count(erwartet)) << erwartet;
  }
  for (const char* englisch : {"Cut", "Copy", "Paste", "Delete", "Select All"}) {
    EXPECT_FALSE(texte.count(englisch)) << englisch;
  }
  taste(*eingabe, GDK_KEY_Escape);

  // The calendar of a date field, on a month whose German name differs from the English one.
  Gtk::Calendar kalender;
  kalender.select_month(2, 2024);  // March
  kalender.select_day(14);
  Gtk::Window fensterMitKalender;
  fensterMitKalender.add(kalender);
  fensterMitKalender.show_all();
  pump(100);
  const std::string gezeichnet = gezeichneterText(kalender);
  EXPECT_NE(gezeichnet.find("März"), std::string::npos) << gezeichnet;
  EXPECT_EQ(gezeichnet.find("March"), std::string::npos) << gezeichnet;
  // Week days: Monday comes out as "Mo", not "Mon".
  EXPECT_NE(gezeichnet.find("Mo"), std::string::npos) << gezeichnet;
  EXPECT_EQ(gezeichnet.find("Mon"), std::string::npos) << gezeichnet;
}

}  // namespace
}  // namespace orvel::test
