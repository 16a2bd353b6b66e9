#include "tastenkuerzel_fenster.h"

#include <string>

namespace orvel {

namespace {
constexpr unsigned kZeilenJeSpalte = 9;
constexpr int kTitelZeichen = 26;

// Long titles break into two lines instead of widening both columns of the page. The title
// sits in boxes inside the shortcut; the keys are drawn by a widget of their own.
void umbrechendeTitel(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) {
    gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(widget), kTitelZeichen);
  } else if (GTK_IS_BOX(widget) || GTK_IS_SHORTCUTS_SHORTCUT(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* kind, gpointer) { umbrechendeTitel(kind); }, nullptr);
  }
}
}  // namespace

const std::vector<Tastenkuerzel>& alleTastenkuerzel() {
  static const std::vector<Tastenkuerzel> kuerzel = {
      {"Allgemein", "Hilfe öffnen", "F1"},
      {"Allgemein", "Tastenkürzel anzeigen", "<Primary>question"},
      {"Allgemein", "Zurück zur vorigen Seite", "<Alt>Left"},
      {"Allgemein", "Menü, Rückfrage oder Seite schließen", "Escape"},
      {"Allgemein", "Löschen rückgängig machen", "<Primary>z"},
      {"Startseite", "Navigationsmenü öffnen", "F9"},
      {"Startseite", "Export-Menü öffnen", "<Shift>F9"},
      {"Startseite", "Diensteinsatz speichern", "<Primary>s"},
      {"Startseite", "Kalender eines Datumsfelds öffnen", "<Alt>Down"},
      {"Startseite", "Jahresübersicht öffnen", "<Primary>j"},
      {"Formulare", "Benutzer, Dienstgeber oder Vergütung speichern", "<Primary>s"},
      {"Formulare", "Geänderten Diensteinsatz speichern", "<Primary>s <Primary>Return"},
      {"Liste der Dienste", "Von der Suche in die Liste", "Down Return"},
      {"Liste der Dienste", "Vorige oder nächste Karte", "Up Down"},
      {"Liste der Dienste", "Eine Seite weiter oder zurück", "Page_Up Page_Down"},
      {"Liste der Dienste", "Erste oder letzte Karte", "Home End"},
      {"Liste der Dienste", "Menü der Karte öffnen", "Menu <Shift>F10"},
      {"Jahresübersicht", "Vorigen oder nächsten Abschnitt wählen", "Left Right"},
      {"Rückfragen", "Zum nächsten oder vorigen Knopf", "Tab <Shift>Tab Right Left"},
  };
  return kuerzel;
}

std::unique_ptr<Gtk::ShortcutsWindow> baueTastenkuerzelFenster() {
  auto fenster = std::make_unique<Gtk::ShortcutsWindow>();
  auto* bereich = Gtk::make_managed<Gtk::ShortcutsSection>();
  bereich->property_section_name() = "orvel";
  bereich->property_title() = "Orvel Dienst";
  // Short columns, two to a page: the window then fits a 1024×600 screen, and the pages are
  // turned with the buttons under them.
  bereich->property_max_height() = kZeilenJeSpalte;
  Gtk::ShortcutsGroup* gruppe = nullptr;
  std::string gruppenName;
  for (const Tastenkuerzel& k : alleTastenkuerzel()) {
    if (!gruppe || gruppenName != k.gruppe) {
      gruppe = Gtk::make_managed<Gtk::ShortcutsGroup>();
      gruppe->property_title() = k.gruppe;
      gruppenName = k.gruppe;
      bereich->add(*gruppe);
    }
    auto* kuerzel = Gtk::make_managed<Gtk::ShortcutsShortcut>();
    kuerzel->property_title() = k.titel;
    kuerzel->property_accelerator() = k.tasten;
    umbrechendeTitel(GTK_WIDGET(kuerzel->gobj()));
    gruppe->add(*kuerzel);
  }
  // The window shows only a section that is visible when it is named.
  bereich->show_all();
  fenster->add(*bereich);
  fenster->property_section_name() = "orvel";
  fenster->set_modal(true);
  return fenster;
}

}  // namespace orvel
