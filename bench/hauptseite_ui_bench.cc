// The main screen with 20,000 entries in a real window: ready again after "Zurücksetzen" (the
// fields back to their defaults, the user's entries counted, laid out and drawn), and built
// anew as after returning from a master-data screen (every selection list loaded again).

#include <memory>
#include <string>

#include "bench_fenster.h"
#include "screens/alle_dienste_seite.h"

namespace orvel {
namespace {

using bench::datenbankBereitstellen;
using bench::Rahmen;

struct Hauptseite {
  std::shared_ptr<UiHost> host;
  std::unique_ptr<AlleDiensteSeite> seite;

  explicit Hauptseite(Rahmen& r) {
    host = std::make_shared<UiHost>(r.navigator);
    seite = std::make_unique<AlleDiensteSeite>(*host, "");
    r.platz.pack_start(*seite, Gtk::PACK_EXPAND_WIDGET);
    seite->show_all();
    r.zeichne();
  }
  void schliessen(Rahmen& r) {
    host->unmount();
    r.platz.remove(*seite);
    seite.reset();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
};

void zuruecksetzen(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  Hauptseite h(r);
  Gtk::Button* knopf = bench::knopf(*h.seite, AlleDiensteSeiteState::kZuruecksetzen);
  if (knopf == nullptr) {
    state.SkipWithError("kein Knopf „Zurücksetzen“");
    return;
  }
  for (auto _ : state) {
    knopf->clicked();
    r.zeichne();
  }
  h.schliessen(r);
}

void neuLaden(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    Hauptseite h(r);
    state.PauseTiming();
    h.schliessen(r);
    state.ResumeTiming();
  }
}

[[maybe_unused]] const bool registriert = [] {
  benchmark::RegisterBenchmark("hauptseite_reset_20000", zuruecksetzen, 20'000)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  benchmark::RegisterBenchmark("hauptseite_laden_20000", neuLaden, 20'000)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace orvel
