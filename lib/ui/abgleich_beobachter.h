#pragma once

#include <giomm.h>
#include <glibmm.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "util/signal.h"
#include "util/worker_job.h"

namespace orvel {

// Takes the other computers' files as the sync engine brings them: it watches the exchange
// folder and each computer's subfolder (a folder's monitor does not see into its subfolders),
// waits until the engine has been quiet for a moment, and lets the exchange read. A slow
// minute's round catches what a monitor misses (a folder on a network share).
class AbgleichBeobachter {
 public:
  static constexpr int kRuheMs = 400;
  static constexpr int kRundeS = 60;
  // The first reading after the start, once the window is up.
  static constexpr int kErsteRundeMs = 1500;

  // `imHintergrund`: the window's worker, where the files are read before they are taken on
  // the main loop; unset, everything happens at once.
  explicit AbgleichBeobachter(AppZustand& app, std::function<void(WorkerJob)> imHintergrund = {});
  ~AbgleichBeobachter();
  AbgleichBeobachter(const AbgleichBeobachter&) = delete;
  AbgleichBeobachter& operator=(const AbgleichBeobachter&) = delete;

 private:
  void _beobachte();
  void _bald();
  void _lies();

  AppZustand& _app;
  std::function<void(WorkerJob)> _imHintergrund;
  std::filesystem::path _ordner;
  std::vector<Glib::RefPtr<Gio::FileMonitor>> _monitore;
  sigc::connection _warten;
  sigc::connection _runde;
  sigc::connection _ersteRunde;
  Subscription _einstellungen;
};

}  // namespace orvel
