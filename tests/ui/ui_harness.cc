/*
 * Runs the real program inside the test process and works it as a person would, through names,
 * clicks and keys. Each test gets a fresh database and no settings file, then starts the app in
 * its own window, which the teardown destroys. Controls are looked up by walking the live widget
 * tree and comparing accessible names, so nothing found is kept between calls. No main loop runs
 * by itself: events, timers and redraws advance only while a helper pumps them, which is why the
 * actions end with a short pump.
 */
#include "ui_harness.h"

#include <gdk/gdkkeysyms.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assets.h"
#include "einstellungen/einstellungen.h"
#include "fixture_db.h"
#include "fonts.h"
#include "sprache.h"
#include "util/datum_zeit_eingabe.h"
#include "vars_und_consts.h"

namespace orvel::test {

namespace {

bool gtkGestartet = false;

// GTK starts once per process and stays up for later tests. The flag is set last, so a start that
// failed is tried again by the next test.
void initGtk() {
  if (gtkGestartet) return;
  int argc = 0;
  char** argv = nullptr;
  ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display: run the UI tests under Xvfb";
  Gtk::Main::init_gtkmm_internals();
  deutscheSprache();
  gtkGestartet = true;
}

// The visible flag belongs to the widget alone; mapped also requires its ancestors to be shown, so
// controls on a hidden page do not count.
bool wirklichSichtbar(Gtk::Widget& w) { return w.is_visible() && w.get_mapped(); }

}  // namespace

// Collects the widget itself and then its descendants, a parent always before its children.
// Searches that take the first match therefore get the outermost one.
void sammle(Gtk::Widget& w, std::vector<Gtk::Widget*>& out) {
  out.push_back(&w);
  if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
    // forall also reaches internal children such as a combo box's button.
    gtk_container_forall(
        c->gobj(),
        [](GtkWidget* child, gpointer data) {
          // The callback must convert to a plain C function pointer and so cannot capture; the
          // list travels through the data argument.
          auto* list = static_cast<std::vector<Gtk::Widget*>*>(data);
          if (Gtk::Widget* wrapped = Glib::wrap(child)) sammle(*wrapped, *list);
        },
        &out);
  }
}

bool UiTest::gtkLaeuft() { return gtkGestartet; }

std::string zugriffsName(Gtk::Widget& w) {
  auto acc = w.get_accessible();
  if (acc) {
    std::string name = acc->get_name();
    if (!name.empty()) return name;
  }
  if (auto* label = dynamic_cast<Gtk::Label*>(&w)) return label->get_text();
  if (auto* button = dynamic_cast<Gtk::Button*>(&w)) return button->get_label();
  return "";
}

// No window is opened here, so a test can fill the database before it calls starteApp.
void UiTest::SetUp() {
  initGtk();
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  registriereSchriften(ORVEL_SOURCE_DIR);
  frischeDatenbank();
  // Settings of an earlier test (a theme, a backup folder) must not carry over.
  // Each app reads them anew into its own context.
  std::filesystem::remove(EinstellungenSpeicher::dateiPfad());
}

void UiTest::starteApp() {
  fenster = std::make_unique<Gtk::Window>();
  fenster->set_default_size(1280, 720);
  // The window owns the managed app and deletes it when it is destroyed; the pointer must not be
  // used after that.
  app = Gtk::make_managed<MyApp>(std::make_unique<AppZustand>());
  // The test shares both fakes with the navigator, so it can still set them up after the start,
  // for example the file to be opened.
  speichern = std::make_shared<FakeSaveDialog>();
  app->navigator().saveDialog = speichern;
  oeffnen = std::make_shared<FakeOpenDialog>();
  app->navigator().openDialog = oeffnen;
  fenster->add(*app);
  fenster->show_all();
  pump(100);
}

void UiTest::TearDown() {
  if (fenster) {
    fenster->hide();
    fenster.reset();
  }
  pump(20);
}

// Handles events for at least the given time, and once even for 0 ms. The short sleep lets timers
// fall due without a busy loop, and the last drain catches what arrived during the final sleep.
void UiTest::pump(int ms) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    while (gtk_events_pending()) gtk_main_iteration_do(false);
    g_usleep(2000);
  } while (std::chrono::steady_clock::now() < ende);
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

void layoutJetzt(Gtk::Widget& w) {
  if (auto* fenster = dynamic_cast<Gtk::Window*>(w.get_toplevel())) {
    // Twice: an allocation can queue one more resize (labels that wrap).
    for (int i = 0; i < 2; ++i) fenster->check_resize();
  }
}

bool UiTest::warteBis(const std::function<bool()>& cond, int timeoutMs) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < ende) {
    if (cond()) return true;
    pump(10);
  }
  // Asked once more after the deadline, so a result brought by the last pump still counts.
  return cond();
}

std::vector<Gtk::Widget*> UiTest::findeAlle(const std::string& name) {
  std::vector<Gtk::Widget*> alle, treffer;
  if (fenster) sammle(*fenster, alle);
  for (auto* w : alle) {
    if (wirklichSichtbar(*w) && zugriffsName(*w) == name) treffer.push_back(w);
  }
  return treffer;
}

Gtk::Widget* UiTest::finde(const std::string& name) {
  auto alle = findeAlle(name);
  // Prefer what a person can act on: a button over its own label.
  for (auto* w : alle) {
    if (dynamic_cast<Gtk::Button*>(w) || dynamic_cast<Gtk::Entry*>(w)) return w;
  }
  return alle.empty() ? nullptr : alle.front();
}

// Takes the first match in tree order, the root included, without the preference for buttons and
// entries that finde has.
Gtk::Widget* UiTest::findeIn(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> alle;
  sammle(root, alle);
  for (auto* w : alle) {
    if (wirklichSichtbar(*w) && zugriffsName(*w) == name) return w;
  }
  return nullptr;
}

bool UiTest::sichtbar(const std::string& name) { return !findeAlle(name).empty(); }

void UiTest::klicke(const std::string& name) {
  Gtk::Widget* w = finde(name);
  ASSERT_NE(w, nullptr) << "nicht gefunden: " << name << "\nsichtbar: " << sichtbareTexte();
  klicke(*w);
}

void UiTest::klicke(Gtk::Widget& widget) {
  // Walk up from a label to the button or list row that carries it.
  Gtk::Widget* w = &widget;
  while (w && !dynamic_cast<Gtk::Button*>(w) && !dynamic_cast<Gtk::ListBoxRow*>(w)) {
    w = w->get_parent();
  }
  ASSERT_NE(w, nullptr) << "nichts Anklickbares: " << zugriffsName(widget);
  // clicked() emits the signal directly, without the pointer handling that would ignore a locked
  // button, so the lock has to be checked here.
  ASSERT_TRUE(w->is_sensitive()) << "gesperrt: " << zugriffsName(widget);
  if (auto* row = dynamic_cast<Gtk::ListBoxRow*>(w)) {
    row->activate();
  } else {
    static_cast<Gtk::Button*>(w)->clicked();
  }
  pump(30);
}

// Builds a key event as the keyboard would deliver it. The caller owns the result and must free
// it.
GdkEvent* UiTest::tastenEreignis(GdkEventType type, guint keyval, GdkModifierType mods) {
  auto window = fenster->get_window();
  GdkEvent* event = gdk_event_new(type);
  // Freeing the event releases its window, so the event needs a reference of its own.
  event->key.window = GDK_WINDOW(g_object_ref(window->gobj()));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = mods;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        keyval, &keys, &n) &&
      n > 0) {
    // GTK matches key bindings by hardware code and group as well as by keyval. A character the
    // layout lacks keeps code 0 and carries only its keyval.
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    g_free(keys);
  }
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  return event;
}

void UiTest::taste(Gtk::Widget& widget, guint keyval, GdkModifierType mods) {
  // Focusing an entry again selects all of it, and the next key would replace everything.
  if (!widget.is_focus()) widget.grab_focus();
  // The event is addressed to the window, which hands it to its focus widget; that is why the
  // focus is set first.
  for (auto type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = tastenEreignis(type, keyval, mods);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  pump(5);
}

void UiTest::tippe(Gtk::Widget& widget, const std::string& text) {
  // Split by Unicode character, not by byte, so that "ü" is one key press and not two.
  const Glib::ustring u = text;
  for (gunichar c : u) taste(widget, gdk_unicode_to_keyval(c));
  pump(20);
}

// Does nothing unless ORVEL_UI_BILDER names a folder and a window is open. The pump lets the
// screen finish drawing before its pixels are read.
void UiTest::bildSpeichern(const std::string& name) {
  const char* ordner = std::getenv("ORVEL_UI_BILDER");
  if (!ordner || !*ordner || !fenster) return;
  pump(100);
  auto fensterGdk = fenster->get_window();
  auto pixbuf =
      Gdk::Pixbuf::create(fensterGdk, 0, 0, fensterGdk->get_width(), fensterGdk->get_height());
  std::filesystem::create_directories(ordner);
  pixbuf->save(std::string(ordner) + "/" + name + ".png", "png");
}

std::string UiTest::sichtbareTexte() {
  std::vector<Gtk::Widget*> alle;
  if (fenster) sammle(*fenster, alle);
  std::string out;
  for (auto* w : alle) {
    if (!wirklichSichtbar(*w)) continue;
    if (auto* l = dynamic_cast<Gtk::Label*>(w)) out += "[" + std::string(l->get_text()) + "] ";
  }
  return out;
}

void UiTest::setzeTag(const std::string& feld, int jahr, int monat, int tag) {
  klicke(feld + " im Kalender wählen");
  auto* kalender = findeTyp<Gtk::Calendar>("Datum");
  ASSERT_NE(kalender, nullptr) << sichtbareTexte();
  // The calendar counts months from 0, so December, passed as 12, becomes 11. The month comes
  // first because the day is chosen within the month shown.
  kalender->select_month(static_cast<guint>(monat - 1), static_cast<guint>(jahr));
  kalender->select_day(static_cast<guint>(tag));
  klicke("OK");
}

void UiTest::schreibeInFeld(const std::string& feld, const std::string& text) {
  auto* eingabe = findeTyp<Gtk::Entry>(feld);
  ASSERT_NE(eingabe, nullptr) << "kein Textfeld: " << feld << "\n" << sichtbareTexte();
  eingabe->grab_focus();
  eingabe->select_region(0, -1);
  // The first key replaces the selection; an empty text needs the delete key.
  if (text.empty()) taste(*eingabe, GDK_KEY_Delete);
  tippe(*eingabe, text);
  taste(*eingabe, GDK_KEY_Return);
  pump(20);
}

void UiTest::setzeZeit(const std::string& feld, const LocalDateTime& t) {
  char text[32];
  // Only the year and the minutes are padded: 6 December 2026, five past nine, becomes "6.12.2026
  // 9:05".
  std::snprintf(text, sizeof text, "%d.%d.%04d %d:%02d", t.day, t.month, t.year, t.hour, t.minute);
  // A failed ASSERT leaves only the function it stands in. Without this wrapper a missing field
  // would go on to the next check and pass it, since no message is shown.
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld(feld, text));
  ASSERT_FALSE(sichtbar(DatumZeitEingabe::kKeinDatumMitZeit)) << text;
}

// Returns one list per top-level row, holding the text cells in column order. Other renderers are
// skipped, so an index counts text cells, not columns; without a model the result is empty.
std::vector<std::vector<std::string>> zellTexte(Gtk::TreeView& liste) {
  std::vector<std::vector<std::string>> zeilen;
  const auto model = liste.get_model();
  if (!model) return zeilen;
  for (const auto& zeile : model->children()) {
    std::vector<std::string> texte;
    for (Gtk::TreeViewColumn* spalte : liste.get_columns()) {
      // A column's renderers are shared by all its rows. This loads the current row into them, so
      // their text must be read before the next row is loaded.
      spalte->cell_set_cell_data(model, zeile, false, false);
      for (Gtk::CellRenderer* zelle : spalte->get_cells()) {
        if (auto* text = dynamic_cast<Gtk::CellRendererText*>(zelle)) {
          texte.push_back(text->property_text().get_value());
        }
      }
    }
    zeilen.push_back(std::move(texte));
  }
  return zeilen;
}

}  // namespace orvel::test
