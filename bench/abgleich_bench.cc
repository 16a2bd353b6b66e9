// The exchange between two computers at 100,000 services: a new, empty computer taking the
// other's snapshot, and a computer that holds them all taking a file of 10,000 edited services.
// Rows per second are reported as counters beside the time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "abgleich/abgleich_datei.h"
#include "app_zustand.h"
#include "assets.h"
#include "daten/benutzer_repository.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde_repository.h"
#include "daten/write_transaction.h"
#include "start.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

constexpr int kDienste = 100'000;
constexpr int kGeaendert = 10'000;

fs::path frisch(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / ("orvel_bench_abgleich_" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::unique_ptr<AppZustand> rechner(const std::string& name) {
  setDatenVerzeichnis(ORVEL_BUNDLE_DIR "/data");
  auto app = std::make_unique<AppZustand>(frisch(name));
  datenbankVorbereiten(app->database());
  return app;
}

// The first computer with its 100,000 services, written before the folder is set; setting it
// sends them as its snapshot.
struct Paar {
  std::unique_ptr<AppZustand> a = rechner("a");
  fs::path ordner = frisch("ordner");
  std::vector<std::int64_t> dienste;
  double schnappschussSekunden = 0;

  Paar() {
    daten::Benutzer b;
    b.name = "Kantorin";
    const auto benutzer = daten::BenutzerRepository(a->database()).einfuegen(b);
    daten::Gemeinde g;
    g.name = "St. Marien";
    g.gemeindedefault = 0;
    const auto gemeinde = daten::GemeindeRepository(a->database()).einfuegen(g);
    daten::Entgelt e;
    e.artDesDienstes = "Gottesdienst";
    e.stundenFaktor = 1.0;
    e.entgeltDefault = 0;
    const auto entgelt = daten::EntgeltRepository(a->database()).einfuegen(e);
    std::vector<daten::Dienst> liste;
    for (int i = 0; i < kDienste; ++i) {
      daten::Dienst d;
      d.benutzerId = benutzer;
      d.gemeindeId = gemeinde;
      d.entgeltId = entgelt;
      d.datumVon = 1'700'000'000'000 + std::int64_t{i} * 3'600'000;
      d.datumBis = *d.datumVon + 3'600'000;
      d.stundenGenau = 3'600'000;
      d.km = "12";
      d.bemerkung = "Dienst " + std::to_string(i);
      liste.push_back(d);
    }
    dienste = daten::DienstRepository(a->database()).alleEinfuegen(liste);
    const auto start = std::chrono::steady_clock::now();
    a->setzeAbgleichOrdner(ordner.string());
    schnappschussSekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

Paar& paar() {
  static Paar p;
  return p;
}

void schnappschussUebernehmen(benchmark::State& state) {
  Paar& p = paar();
  std::unique_ptr<AppZustand> b;
  for (auto _ : state) {
    state.PauseTiming();
    b = rechner("b");
    state.ResumeTiming();
    // Setting the folder on the empty computer takes everything there is.
    b->setzeAbgleichOrdner(p.ordner.string());
  }
  state.counters["zeilen_pro_s"] =
      benchmark::Counter(kDienste + 3, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["schnappschuss_schreiben_s"] = p.schnappschussSekunden;
}

// Reading and checking the snapshot file alone (text, checksum, lines): the part of taking it
// that needs no database.
void schnappschussLesen(benchmark::State& state) {
  Paar& p = paar();
  fs::path datei;
  for (const auto& e : fs::recursive_directory_iterator(p.ordner)) {
    if (abgleich::folgeAusName(e.path().filename().string())) datei = e.path();
  }
  std::size_t zeilen = 0;
  for (auto _ : state) {
    std::ifstream in(datei, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    abgleich::Datei d;
    if (abgleich::lies(text, d) != abgleich::Lesefehler::keiner) state.SkipWithError("ungelesen");
    zeilen = d.zeilen.size();
  }
  state.counters["zeilen"] = static_cast<double>(zeilen);
}

// What the window does with it: the files read on the worker, then taken on the main loop.
// The time is the whole; the counters split it into the worker's and the main loop's part.
void schnappschussImFenster(benchmark::State& state) {
  Paar& p = paar();
  std::unique_ptr<AppZustand> b;
  double arbeiter = 0;
  double hauptschleife = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b = rechner("b3");
    const fs::path ordner = frisch("ordner-fenster");
    b->setzeAbgleichOrdner(ordner.string());
    fs::copy(p.ordner, ordner, fs::copy_options::recursive | fs::copy_options::skip_existing);
    state.ResumeTiming();
    WorkerJob job = b->abgleich().abgleichenImHintergrund(b->database());
    const auto beginn = std::chrono::steady_clock::now();
    Progress progress;
    job.work(progress);
    const auto gelesen = std::chrono::steady_clock::now();
    job.done(nullptr);
    const auto fertig = std::chrono::steady_clock::now();
    arbeiter = std::chrono::duration<double>(gelesen - beginn).count();
    hauptschleife = std::chrono::duration<double>(fertig - gelesen).count();
  }
  state.counters["arbeiter_s"] = arbeiter;
  state.counters["hauptschleife_s"] = hauptschleife;
}

void aenderungenBei100000(benchmark::State& state) {
  Paar& p = paar();
  auto b = rechner("b2");
  b->setzeAbgleichOrdner(p.ordner.string());
  // Each round's text differs from every earlier one's, so that every row really changes.
  static int runde = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      daten::WriteTransaction t(p.a->database());
      for (int i = 0; i < kGeaendert; ++i) {
        auto d = daten::DienstRepository::lies(t.connection(), p.dienste[i * 10]);
        d->bemerkung = "geändert " + std::to_string(runde) + "/" + std::to_string(i);
        daten::DienstRepository::aendern(t, *d);
      }
      t.commit();
    }
    ++runde;
    state.ResumeTiming();
    b->abgleich().abgleichen(b->database());
  }
  state.counters["aenderungen_pro_s"] =
      benchmark::Counter(kGeaendert, benchmark::Counter::kIsIterationInvariantRate);
}

[[maybe_unused]] const auto* const uebernehmen =
    benchmark::RegisterBenchmark("abgleich_schnappschuss_100000", schnappschussUebernehmen)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> Repetitions(1) -> UseRealTime();
[[maybe_unused]] const auto* const lesen =
    benchmark::RegisterBenchmark("abgleich_schnappschuss_100000_lesen", schnappschussLesen)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> Repetitions(3) -> UseRealTime();
[[maybe_unused]] const auto* const fenster =
    benchmark::RegisterBenchmark("abgleich_schnappschuss_100000_im_fenster", schnappschussImFenster)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> Repetitions(1) -> UseRealTime();
[[maybe_unused]] const auto* const aendern =
    benchmark::RegisterBenchmark("abgleich_10000_aenderungen_bei_100000", aenderungenBei100000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> Repetitions(3) -> UseRealTime();

}  // namespace
}  // namespace orvel
