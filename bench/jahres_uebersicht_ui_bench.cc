// The year overview with 20,000, 100,000 and 500,000 entries in a real window: the screen opened
// for the default user's newest year (the state's queries, the view with its table and charts
// built, laid out and drawn once), as the first frame of the screen.

#include <memory>
#include <string>

#include "bench_fenster.h"
#include "screens/jahres_uebersicht_seite.h"

namespace orvel {
namespace {

using bench::datenbankBereitstellen;
using bench::Rahmen;

void oeffnen(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    auto host = std::make_shared<UiHost>(r.navigator);
    auto seite = std::make_unique<JahresUebersichtSeite>(*host, "");
    r.platz.pack_start(*seite, Gtk::PACK_EXPAND_WIDGET);
    seite->show_all();
    r.zeichne();
    state.PauseTiming();
    host->unmount();
    r.platz.remove(*seite);
    seite.reset();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
    state.ResumeTiming();
  }
}

Gtk::ComboBoxText* zeitraumWahl(Gtk::Widget& wurzel) {
  if (auto* c = dynamic_cast<Gtk::ComboBoxText*>(&wurzel)) return c;
  if (auto* c = dynamic_cast<Gtk::Container*>(&wurzel)) {
    for (Gtk::Widget* kind : c->get_children()) {
      if (Gtk::ComboBoxText* z = zeitraumWahl(*kind)) return z;
    }
  }
  return nullptr;
}

// On the open overview, another period chosen until it is drawn: the year before the newest
// or the whole period (the last entry).
void zeitraumWaehlen(benchmark::State& state, int anzahl, bool gesamt) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_shared<UiHost>(r.navigator);
    auto seite = std::make_unique<JahresUebersichtSeite>(*host, "");
    r.platz.pack_start(*seite, Gtk::PACK_EXPAND_WIDGET);
    seite->show_all();
    r.zeichne();
    Gtk::ComboBoxText* wahl = zeitraumWahl(*seite);
    const int eintraege =
        wahl ? gtk_tree_model_iter_n_children(GTK_TREE_MODEL(wahl->get_model()->gobj()), nullptr)
             : 0;
    if (eintraege < 3) {
      state.SkipWithError("keine Wahl des Zeitraums");
      break;
    }
    // Newest year first, the whole period last.
    const int ziel = gesamt ? eintraege - 1 : wahl->get_active_row_number() + 1;
    if (ziel >= eintraege - 1 && !gesamt) {
      state.SkipWithError("kein Vorjahr");
      break;
    }
    state.ResumeTiming();
    wahl->set_active(ziel);
    r.zeichne();
    state.PauseTiming();
    host->unmount();
    r.platz.remove(*seite);
    seite.reset();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
    state.ResumeTiming();
  }
}

// The state alone (queries, pay and the year's allowance with its allocation), which the first
// frame above includes.
void zustand(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    auto host = std::make_shared<UiHost>(r.navigator);
    JahresUebersichtState uebersicht(*host, host->app());
    benchmark::DoNotOptimize(uebersicht.freibetrag());
    if (!uebersicht.freibetrag()) state.SkipWithError("kein Jahr mit Freibetrag");
    state.PauseTiming();
    host->unmount();
    state.ResumeTiming();
  }
}

[[maybe_unused]] const bool registriert = [] {
  for (int n : {20'000, 100'000, 500'000}) {
    benchmark::RegisterBenchmark(("jahresuebersicht_" + std::to_string(n)).c_str(), oeffnen, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("jahresuebersicht_vorjahr_" + std::to_string(n)).c_str(),
                                 zeitraumWaehlen, n, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("jahresuebersicht_gesamt_" + std::to_string(n)).c_str(),
                                 zeitraumWaehlen, n, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("jahresuebersicht_freibetrag_100000", zustand, 100'000)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace orvel
