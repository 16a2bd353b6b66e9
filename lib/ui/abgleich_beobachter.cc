#include "abgleich_beobachter.h"

#include <system_error>

namespace orvel {

AbgleichBeobachter::AbgleichBeobachter(AppZustand& app,
                                       std::function<void(WorkerJob)> imHintergrund)
    : _app(app), _imHintergrund(std::move(imHintergrund)) {
  _einstellungen = _app.einstellungen().beobachte([this] { _beobachte(); });
  _runde = Glib::signal_timeout().connect_seconds(
      [this] {
        if (!_ordner.empty()) _lies();
        return true;
      },
      kRundeS);
  _ersteRunde = Glib::signal_timeout().connect(
      [this] {
        if (!_ordner.empty()) _lies();
        return false;
      },
      kErsteRundeMs);
  _beobachte();
}

AbgleichBeobachter::~AbgleichBeobachter() {
  _ersteRunde.disconnect();
  _warten.disconnect();
  _runde.disconnect();
  for (auto& m : _monitore) m->cancel();
}

void AbgleichBeobachter::_beobachte() {
  const std::filesystem::path ordner = _app.einstellungen().werte().abgleichOrdner;
  if (ordner == _ordner && !_monitore.empty()) return;
  for (auto& m : _monitore) m->cancel();
  _monitore.clear();
  _ordner = ordner;
  if (_ordner.empty()) return;
  std::vector<std::filesystem::path> ordnerListe = {_ordner};
  std::error_code fehler;
  for (const auto& e : std::filesystem::directory_iterator(_ordner, fehler)) {
    if (e.is_directory(fehler) && e.path().filename().string().front() != '.') {
      ordnerListe.push_back(e.path());
    }
  }
  for (const auto& o : ordnerListe) {
    try {
      auto monitor = Gio::File::create_for_path(o.string())->monitor_directory();
      monitor->signal_changed().connect([this](const Glib::RefPtr<Gio::File>&,
                                               const Glib::RefPtr<Gio::File>&,
                                               Gio::FileMonitorEvent) { _bald(); });
      _monitore.push_back(monitor);
    } catch (const Glib::Error&) {
      // Without a monitor the minute's round still reads the folder.
    }
  }
}

void AbgleichBeobachter::_bald() {
  _warten.disconnect();
  _warten = Glib::signal_timeout().connect(
      [this] {
        _lies();
        return false;
      },
      kRuheMs);
}

void AbgleichBeobachter::_lies() {
  try {
    // A new computer's first snapshot is large: its reading stays off the main loop.
    if (_imHintergrund) {
      _imHintergrund(_app.abgleich().abgleichenImHintergrund(_app.database()));
    } else {
      _app.abgleich().abgleichen(_app.database());
    }
  } catch (const std::exception&) {
    // A folder gone or unreadable: the exchange says so in its notes at the next round.
  }
  // A computer that joined brings a new subfolder to watch.
  std::size_t unterordner = 0;
  std::error_code fehler;
  for (const auto& e : std::filesystem::directory_iterator(_ordner, fehler)) {
    unterordner += e.is_directory(fehler) && e.path().filename().string().front() != '.';
  }
  if (unterordner + 1 != _monitore.size()) {
    _monitore.clear();
    _beobachte();
  }
}

}  // namespace orvel
