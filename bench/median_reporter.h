#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace orvel {

// Shows Google Benchmark's usual console report on standard error and writes one line
// "name<TAB>median_ms" per benchmark to standard output, which bench/run puts into its table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
};

}  // namespace orvel
