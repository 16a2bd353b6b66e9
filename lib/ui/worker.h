#pragma once

#include <glibmm/dispatcher.h>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "progress_strip.h"
#include "screens/screen_host.h"

namespace orvel {

// The window's worker: runs long work (exports, reading a calendar, a restore) on a thread of
// its own, one job after the other, so that the window answers throughout. A job that takes
// longer than kShowAfterMs shows the progress strip, whose "Abbrechen" cancels it; each
// job's done runs on the main loop afterwards. The destructor cancels what runs and waits
// for it, so that no work outlives the window (an export's temporary file goes with it).
class Worker {
 public:
  static constexpr int kShowAfterMs = 300;
  static constexpr int kTickMs = 100;

  explicit Worker(ProgressStrip& strip);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void run(WorkerJob job);
  // Whether a job runs or waits.
  bool busy() const { return _current.has_value() || !_queue.empty(); }
  // Cancels the job that runs now.
  void cancel();

 private:
  void _start();
  void _finished();
  bool _show();
  bool _tick();

  ProgressStrip& _strip;
  std::deque<WorkerJob> _queue;
  std::optional<WorkerJob> _current;
  std::thread _thread;
  // Written by the thread before it signals, read after the join.
  std::exception_ptr _error;
  Glib::Dispatcher _back;
  sigc::connection _showTimer;
  sigc::connection _tickTimer;
  sigc::connection _abbrechen;
};

}  // namespace orvel
