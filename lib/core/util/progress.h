#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>

namespace orvel {

// Thrown by Progress::check once the work was cancelled; the work ends there and leaves
// nothing half done behind (an export removes its temporary file on the way out).
class Cancelled : public std::runtime_error {
 public:
  Cancelled() : std::runtime_error("Abgebrochen") {}
};

// How far a long piece of work has come, and whether it should stop. The worker reports and
// checks; the window reads and cancels from the main loop. Safe between those two threads.
class Progress {
 public:
  // The number of items the work will do; zero while it is not known.
  void setTotal(std::int64_t total) { _total.store(total < 0 ? 0 : total); }
  void advance(std::int64_t items = 1) { _done.fetch_add(items); }
  void setDone(std::int64_t done) { _done.store(done); }
  std::int64_t done() const { return _done.load(); }
  std::int64_t total() const { return _total.load(); }
  // Between 0 and 1; none while the total is unknown.
  std::optional<double> fraction() const;

  void cancel() { _cancelled.store(true); }
  bool cancelled() const { return _cancelled.load(); }
  // Throws Cancelled once cancel() was called.
  void check() const {
    if (cancelled()) throw Cancelled();
  }

  // Whether a failure that came back from a worker is the cancellation.
  static bool isCancellation(const std::exception_ptr& error);

 private:
  std::atomic<std::int64_t> _done{0};
  std::atomic<std::int64_t> _total{0};
  std::atomic<bool> _cancelled{false};
};

}  // namespace orvel
