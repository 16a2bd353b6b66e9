#pragma once
// What the screen benchmarks share: GTK started once, a real window with the navigator a
// screen's host needs, layout and drawing on demand, key presses as the keyboard sends them,
// and the generated database put where the program looks for it.

#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets.h"
#include "db/connection.h"
#include "dialoge/dialog_layer.h"
#include "navigator.h"
#include "snack_bar.h"
#include "start.h"
#include "theme.h"
#include "vars_und_consts.h"

namespace orvel::bench {

inline bool gtkBereit() {
  static const bool bereit = [] {
    int argc = 0;
    char** argv = nullptr;
    if (!gtk_init_check(&argc, &argv)) return false;
    Gtk::Main::init_gtkmm_internals();
    if (const char* daten = std::getenv("ORVEL_BENCH_DATA_DIR")) setDatenVerzeichnis(daten);
    installiereStil();
    return true;
  }();
  return bereit;
}

// The window the screen lives in, with the navigator that its host needs.
struct Rahmen {
  Gtk::Window fenster;
  Gtk::Box platz{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Stack stapel;
  SnackBar meldungen;
  DialogLayer dialoge;
  AppZustand app;
  Navigator navigator{stapel, meldungen, dialoge, app, {}};

  Rahmen() {
    // The screens measured here work for the generated database's default user.
    const auto vorgabe = daten::Database::inDocumentsFolder().open().select(
        "SELECT benutzer_id FROM Benutzer WHERE benutzer_default = 1 LIMIT 1");
    if (!vorgabe.empty()) app.setAktuelleBenutzerNr(vorgabe[0].integer("benutzer_id"));
    fenster.set_default_size(1280, 720);
    fenster.add(platz);
    fenster.show_all();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }

  // Layout and one complete drawing of the window, now.
  void zeichne() {
    for (int i = 0; i < 3; ++i) fenster.check_resize();
    auto flaeche = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, fenster.get_allocated_width(),
                                               fenster.get_allocated_height());
    auto cr = Cairo::Context::create(flaeche);
    gtk_widget_draw(GTK_WIDGET(fenster.gobj()), cr->cobj());
  }

  void taste(Gtk::Widget& ziel, guint keyval) {
    if (!ziel.has_focus()) ziel.grab_focus();
    for (auto typ : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* e = gdk_event_new(typ);
      e->key.window = GDK_WINDOW(g_object_ref(fenster.get_window()->gobj()));
      e->key.send_event = TRUE;
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = keyval;
      GdkKeymapKey* tasten = nullptr;
      gint n = 0;
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                            keyval, &tasten, &n) &&
          n > 0) {
        e->key.hardware_keycode = static_cast<guint16>(tasten[0].keycode);
        e->key.group = static_cast<guint8>(tasten[0].group);
        g_free(tasten);
      }
      GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
      gdk_event_set_device(e, gdk_seat_get_keyboard(seat));
      gtk_main_do_event(e);
      gdk_event_free(e);
    }
  }
};

inline Gtk::Entry* suchfeld(Gtk::Widget& wurzel) {
  if (auto* e = dynamic_cast<Gtk::Entry*>(&wurzel)) return e;
  if (auto* c = dynamic_cast<Gtk::Container*>(&wurzel)) {
    for (Gtk::Widget* kind : c->get_children()) {
      if (Gtk::Entry* e = suchfeld(*kind)) return e;
    }
  }
  return nullptr;
}

// Puts the generated database where the program looks for its own.
inline bool datenbankBereitstellen(int anzahl, benchmark::State& state) {
  const std::string variable = "ORVEL_BENCH_DB_" + std::to_string(anzahl);
  const char* quelle = std::getenv(variable.c_str());
  if (quelle == nullptr) {
    state.SkipWithError((variable + " nennt keine Datenbank (bench/run setzt sie)").c_str());
    return false;
  }
  if (!gtkBereit()) {
    state.SkipWithError("keine Anzeige (DISPLAY)");
    return false;
  }
  std::filesystem::copy_file(quelle, daten::Database::inDocumentsFolder().path(),
                             std::filesystem::copy_options::overwrite_existing);
  // As at every start of the program: a database of an earlier version gets today's indexes.
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  const auto vorgabe = daten::Database::inDocumentsFolder().open().select(
      "SELECT benutzer_id FROM Benutzer WHERE benutzer_default = 1 LIMIT 1");
  if (vorgabe.empty()) {
    state.SkipWithError("kein Vorgabe-Benutzer");
    return false;
  }
  return true;
}

// The button that shows this text (a mnemonic's underscore aside).
inline Gtk::Button* knopf(Gtk::Widget& wurzel, const std::string& text) {
  if (auto* b = dynamic_cast<Gtk::Button*>(&wurzel)) {
    std::string beschriftung = b->get_label();
    std::erase(beschriftung, '_');
    if (beschriftung == text) return b;
  }
  if (auto* c = dynamic_cast<Gtk::Container*>(&wurzel)) {
    for (Gtk::Widget* kind : c->get_children()) {
      if (Gtk::Button* b = knopf(*kind, text)) return b;
    }
  }
  return nullptr;
}

}  // namespace orvel::bench
