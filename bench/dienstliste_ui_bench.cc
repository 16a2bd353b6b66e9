// The entry list with 20,000, 100,000 and 500,000 entries in a real window: its first frame
// (the view built, laid out and drawn once; the rows are read right after it), the rows drawn
// after it (the state's first page, the cards bound, laid out and drawn), and one keystroke in
// its search field (the filter reading on until a page of results, the cards bound again, laid
// out and drawn). Drawing goes into an image surface, so the figure does not wait for the
// frame clock.

#include <memory>
#include <string>

#include "bench_fenster.h"
#include "screens/alle_dienste_list_seite.h"

namespace orvel {
namespace {

using bench::datenbankBereitstellen;
using bench::Rahmen;
using bench::suchfeld;

// The letter typed: it narrows the list to the one employer in Würzburg.
constexpr guint kTaste = GDK_KEY_w;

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

// What the screen does right after its first frame: the rows arrive and are drawn.
void zeilenAnkommen(Rahmen& r) {
  while (gtk_events_pending()) gtk_main_iteration_do(false);
  r.zeichne();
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
    zeilenAnkommen(r);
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
    zeilenAnkommen(r);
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

// The first frame alone: the screen built, laid out and drawn before its rows are read.
void erstesBild(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    Geoeffnet g = oeffne(r);
    state.PauseTiming();
    schliesse(r, g);
    state.ResumeTiming();
  }
}

// Opening until the rows are drawn: the first frame, the rows read right after it and drawn.
void zeilenDa(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    Geoeffnet g = oeffne(r);
    zeilenAnkommen(r);
    state.PauseTiming();
    schliesse(r, g);
    state.ResumeTiming();
  }
}

KartenListe* kartenListe(Gtk::Widget& wurzel) {
  if (auto* k = dynamic_cast<KartenListe*>(&wurzel)) return k;
  if (auto* c = dynamic_cast<Gtk::Container*>(&wurzel)) {
    for (Gtk::Widget* kind : c->get_children()) {
      if (KartenListe* k = kartenListe(*kind)) return k;
    }
  }
  return nullptr;
}

// A search that finds nothing: every row is read, in the steps the view takes between its
// frames, until "nicht gefunden" is drawn.
void nichtsGefunden(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    state.PauseTiming();
    Geoeffnet g = oeffne(r);
    zeilenAnkommen(r);
    Gtk::Entry* feld = suchfeld(*g.seite);
    state.ResumeTiming();
    feld->set_text("kein solcher Dienst");
    zeilenAnkommen(r);
    state.PauseTiming();
    schliesse(r, g);
    state.ResumeTiming();
  }
}

// Scrolled to the end of the first page: the next one is read and its cards drawn.
void naechsteSeite(benchmark::State& state, int anzahl) {
  if (!datenbankBereitstellen(anzahl, state)) return;
  Rahmen r;
  for (auto _ : state) {
    state.PauseTiming();
    Geoeffnet g = oeffne(r);
    zeilenAnkommen(r);
    auto adj = kartenListe(*g.seite)->get_vadjustment();
    state.ResumeTiming();
    adj->set_value(adj->get_upper() - adj->get_page_size());
    zeilenAnkommen(r);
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
    AlleDiensteListState zustand(host, r.app);
    benchmark::DoNotOptimize(zustand.shownCount());
  }
}

[[maybe_unused]] const bool registriert = [] {
  for (int n : {20'000, 100'000, 500'000}) {
    benchmark::RegisterBenchmark(("dienstliste_filter_" + std::to_string(n)).c_str(),
                                 oeffnenUndFiltern, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("dienstliste_bild_" + std::to_string(n)).c_str(), erstesBild, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("dienstliste_zeilen_" + std::to_string(n)).c_str(), zeilenDa, n)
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
    benchmark::RegisterBenchmark(("dienstliste_nichts_" + std::to_string(n)).c_str(),
                                 nichtsGefunden, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("dienstliste_blaettern_" + std::to_string(n)).c_str(),
                                 naechsteSeite, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace orvel
