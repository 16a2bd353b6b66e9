// main of every micro-benchmark program: medians of several repetitions, reported as
// "name<TAB>median_ms" lines for bench/run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kalender/kalender_modul.h"
#include "median_reporter.h"
#include "reports/export_modul.h"
#include "util/deutsch_modul.h"
#include "util/deutsch_modul.h"

int main(int argc, char** argv) {
  // The programs are not beside liborvel_app.so, where the program finds the export module.
  orvel::ExportModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_export.so");
  orvel::kalender::KalenderModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_kalender.so");
  orvel::DeutschModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_deutsch.so");
  std::vector<std::string> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (const auto& a : args) repetitionsGiven |= a.starts_with("--benchmark_repetitions");
  if (!repetitionsGiven) {
    const char* runs = std::getenv("ORVEL_BENCH_RUNS");
    args.push_back("--benchmark_repetitions=" + std::string(runs && *runs ? runs : "7"));
  }
  args.push_back("--benchmark_report_aggregates_only=true");

  std::vector<char*> pointers;
  for (auto& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, pointers.data());
  if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) return 1;
  orvel::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
