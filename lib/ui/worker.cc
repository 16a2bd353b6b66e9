/*
 * Runs queued jobs one at a time, each on a fresh thread. _start launches the front job, whose
 * thread keeps any exception and emits _back; that brings _finished onto the main loop to join,
 * report and start the next. While _current is set, run only queues.
 */
#include "worker.h"

#include <glibmm/main.h>

namespace orvel {

Worker::Worker(ProgressStrip& strip) : _strip(strip) {
  _back.connect(sigc::mem_fun(*this, &Worker::_finished));
  _abbrechen = _strip.signalCancel().connect(sigc::mem_fun(*this, &Worker::cancel));
}

Worker::~Worker() {
  _abbrechen.disconnect();
  // Jobs still waiting are dropped without a call to their done.
  _queue.clear();
  if (_current) _current->progress->cancel();
  if (_thread.joinable()) _thread.join();
  _showTimer.disconnect();
  _tickTimer.disconnect();
}

void Worker::run(WorkerJob job) {
  if (!job.progress) job.progress = std::make_shared<Progress>();
  _queue.push_back(std::move(job));
  if (!_current) _start();
}

void Worker::cancel() {
  if (!_current) return;
  _current->progress->cancel();
  _strip.cancelling();
}

void Worker::_start() {
  if (_queue.empty()) {
    _strip.hide();
    return;
  }
  _current = std::move(_queue.front());
  _queue.pop_front();
  _error = nullptr;
  _showTimer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Worker::_show), kShowAfterMs);
  // The thread holds its own copy of work and shares progress, so it never reads _current.
  _thread = std::thread([this, work = _current->work, progress = _current->progress] {
    try {
      progress->check();
      work(*progress);
    } catch (...) {
      _error = std::current_exception();
    }
    _back.emit();
  });
}

bool Worker::_show() {
  if (!_current) return false;
  _strip.show(_current->label);
  if (_current->progress->cancelled()) _strip.cancelling();
  _strip.update(_current->progress->fraction());
  _tickTimer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Worker::_tick), kTickMs);
  return false;
}

bool Worker::_tick() {
  if (!_current) return false;
  _strip.update(_current->progress->fraction());
  return true;
}

void Worker::_finished() {
  if (_thread.joinable()) _thread.join();
  // A job of 250 ms gets here before the 300 ms timer fires, so _show is skipped.
  _showTimer.disconnect();
  _tickTimer.disconnect();
  if (!_current) return;
  WorkerJob job = std::move(*_current);
  _current.reset();
  const std::exception_ptr error = _error;
  _error = nullptr;
  // Gone before done shows its message; done may queue another job, which runs after those
  // already waiting.
  if (_queue.empty()) _strip.hide();
  if (job.done) job.done(error);
  // If done called run, the next job has already started; assigning over its joinable thread would
  // terminate the program.
  if (!_current) _start();
}

}  // namespace orvel
