// The entry list with 20,000 and 100,000 entries in a real window: the screen opened (the
// state's query, the view built, laid out and drawn once) and one keystroke in its search field
// (the filter, the cards bound again, laid out and drawn). Drawing goes into an image surface,
// so the figure does not wait for the frame clock.

#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "assets.h"
#include "db/connection.h"
#include "dialoge/dialog_layer.h"
#include "navigator.h"
#include "screens/alle_dienste_list_seite.h"
#include "snack_bar.h"
#include "theme.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

// The letter typed: it narrows the list to the one employer in Würzburg.
constexpr guint kTaste = GDK_KEY_w;

bool gtkBereit() {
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
  Navigator navigator{stapel, meldungen, dialoge, {}};

  Rahmen() {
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

Gtk::Entry* suchfeld(Gtk::Widget& wurzel) {
  if (auto* e = dynamic_cast<Gtk::Entry*>(&wurzel)) return e;
  if (auto* c = dynamic_cast<Gtk::Container*>(&wurzel)) {
    for (Gtk::Widget* kind : c->get_children()) {
      if (Gtk::Entry* e = suchfeld(*kind)) return e;
    }
  }
  return nullptr;
}

// Puts the generated database where the program looks for its own.
bool datenbankBereitstellen(int anzahl, benchmark::State& state) {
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
  fs::copy_file(quelle, datenbank(), fs::copy_options::overwrite_existing);
  const auto vorgabe = db::Connection::openDefault().select(
      "SELECT benutzer_id FROM Benutzer WHERE benutzer_default = 1 LIMIT 1");
  if (vorgabe.empty()) {
    state.SkipWithError("kein Vorgabe-Benutzer");
    return false;
  }
  aktuelleBenutzerNr = vorgabe[0].integer("benutzer_id");
  return true;
}

struct Geoeffnet {
  std::shared_ptr<UiHost> host;
  std::unique_ptr<AlleDiensteListSeite> seite;
};

Geoeffnet oeffne(Rahmen& r) {
  Geoeffnet g;
  g.host = std::make_shared<UiHost>(r.navigator);
  g.seite = std::make_unique<AlleDiensteListSeite>(*g.host, "");
  r.platz.pack_start(*g.seite, Gtk::PACK_EXPAND_WIDGET);
  g.seite->show_all();
  r.zeichne();
  return g;
}

void schliesse(Rahmen& r, Geoeffnet& g) {
  g.host->unmount();
  r.platz.remove(*g.seite);
  g.seite.reset();
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

// Open + one keystroke: the rows of the results table.
void oeffnenUndFiltern(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    Geoeffnet g = oeffne(r);
    r.taste(*suchfeld(*g.seite), kTaste);
    r.zeichne();
    state.PauseTiming();
    schliesse(r, g);
    state.ResumeTiming();
  }
}

// The keystroke alone, on a list already open.
void nurTaste(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    state.PauseTiming();
    Geoeffnet g = oeffne(r);
    Gtk::Entry* feld = suchfeld(*g.seite);
    feld->grab_focus();
    state.ResumeTiming();
    r.taste(*feld, kTaste);
    r.zeichne();
    state.PauseTiming();
    schliesse(r, g);
    state.ResumeTiming();
  }
}

// The state's load alone (query and rows), without any widget: the share of opening that is
// not the view's.
void nurZustand(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    UiHost host(r.navigator);
    AlleDiensteListState zustand(host);
    benchmark::DoNotOptimize(zustand.shownCount());
  }
}

[[maybe_unused]] const bool registriert = [] {
  for (int n : {20'000, 100'000}) {
    benchmark::RegisterBenchmark(("dienstliste_filter_" + std::to_string(n)).c_str(),
                                 oeffnenUndFiltern, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("dienstliste_taste_" + std::to_string(n)).c_str(), nurTaste, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("dienstliste_zustand_" + std::to_string(n)).c_str(), nurZustand,
                                 n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace orvel
