#include "median_reporter.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace orvel {

MedianReporter::MedianReporter() : benchmark::ConsoleReporter(OO_None) {
  SetOutputStream(&std::cerr);
  SetErrorStream(&std::cerr);
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  benchmark::ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
        run.aggregate_unit != benchmark::kTime) {
      continue;
    }
    // The table knows a benchmark by its name and arguments, whatever settings measured it.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    const double ms =
        run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    std::printf("%s\t%.3f\n", name.c_str(), ms);
    std::fflush(stdout);
  }
}

}  // namespace orvel
