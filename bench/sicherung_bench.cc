// The daily backup of the 100,000-entry database: the copy the worker thread makes after the
// first frame, with the keeping rule applied afterwards.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "sicherung/datensicherung.h"
#include "util/zeit.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

void automatischeSicherung100000(benchmark::State& state) {
  const char* quelle = std::getenv("ORVEL_BENCH_DB_100000");
  if (quelle == nullptr) {
    state.SkipWithError("ORVEL_BENCH_DB_100000 fehlt (bench/run)");
    return;
  }
  const std::string pfad = quelle;
  const daten::Database database([&] { return pfad; });
  const fs::path ordner = fs::temp_directory_path() / "orvel_bench_sicherung";
  std::string meldung;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(ordner);
    state.ResumeTiming();
    // The database is only read: the generated file serves as it is.
    const auto ergebnis = automatischeSicherung(database, ordner, LocalDateTime{2026, 12, 15, 9, 0});
    if (ergebnis.art != AutoSicherungsErgebnis::Art::erstellt) meldung = ergebnis.meldung;
  }
  fs::remove_all(ordner);
  if (!meldung.empty()) state.SkipWithError(meldung.c_str());
}

[[maybe_unused]] const auto* const sicherung =
    benchmark::RegisterBenchmark("sicherung_automatisch_100000", automatischeSicherung100000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();

}  // namespace
}  // namespace orvel
