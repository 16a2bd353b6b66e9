#pragma once

#include <glibmm/dispatcher.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sicherung/datensicherung.h"

namespace orvel {

// Runs the daily backup on a worker thread and hands its result to the main loop; the window
// never waits for it. The destructor waits for a copy under way, so that the process never
// ends in the middle of one (the temporary file would stay behind).
class AutoSicherung {
 public:
  AutoSicherung();
  ~AutoSicherung();
  AutoSicherung(const AutoSicherung&) = delete;
  AutoSicherung& operator=(const AutoSicherung&) = delete;

  // Starts the copy of the day `heute` unless one is running; fertig runs on the main loop
  // afterwards. Today is read by the caller, on the main thread: the time-zone functions are
  // not for two threads.
  void starte(std::string datenbankPfad, std::filesystem::path ordner, LocalDateTime heute,
              std::function<void(const AutoSicherungsErgebnis&)> fertig);
  bool laeuft() const { return _arbeiter.joinable(); }

 private:
  void _angekommen();

  Glib::Dispatcher _zurueck;
  std::thread _arbeiter;
  std::mutex _sperre;
  std::optional<AutoSicherungsErgebnis> _ergebnis;
  std::function<void(const AutoSicherungsErgebnis&)> _fertig;
};

}  // namespace orvel
