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
  }
  benchmark::RegisterBenchmark("jahresuebersicht_freibetrag_100000", zustand, 100'000)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace orvel
