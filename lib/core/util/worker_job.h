#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "util/progress.h"

namespace orvel {

// Long work that runs off the main loop. `work` gets only what it was handed (copies, a
// Database of its own) and must not touch the screen; `done` runs on the main loop afterwards
// with nothing when the work ran through, its failure, or Cancelled when it was cancelled.
struct WorkerJob {
  // What the progress strip says while the work runs ("Abrechnung wird erstellt …").
  std::string label;
  std::function<void(Progress&)> work;
  std::function<void(std::exception_ptr)> done;
  // The caller's handle to cancel the work itself (a screen that closes); one is made when
  // none is given.
  std::shared_ptr<Progress> progress;
};

// Runs the job at once on this thread, its work and then its done: where there is no worker
// (a test double, a measured run).
inline void runAtOnce(WorkerJob job) {
  Progress eigener;
  Progress& progress = job.progress ? *job.progress : eigener;
  std::exception_ptr fehler;
  try {
    progress.check();
    job.work(progress);
  } catch (...) {
    fehler = std::current_exception();
  }
  if (job.done) job.done(fehler);
}

}  // namespace orvel
