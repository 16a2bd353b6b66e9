#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "abgleich/abgleich.h"
#include "daten/database.h"
#include "einstellungen/einstellungen.h"
#include "util/alive_guard.h"
#include "util/signal.h"
#include "util/uhr.h"

namespace orvel {

// What the whole running program shares, made once at start-up and handed to every screen
// state and service that needs it (or the part it needs): the database with its change
// notifications, the settings, the clock, and the current user. Nothing else is shared.
class AppZustand {
 public:
  // The program's own files: the database in the documents folder, the settings in the
  // configuration folder. The settings are read here.
  AppZustand();
  // Everything in one folder: the database and the settings file lie in `ordner`, the
  // default backup folder beside them. Tests build their context this way.
  explicit AppZustand(const std::filesystem::path& ordner);
  AppZustand(const AppZustand&) = delete;
  AppZustand& operator=(const AppZustand&) = delete;

  daten::Database& database() { return _database; }
  EinstellungenSpeicher& einstellungen() { return _einstellungen; }
  const EinstellungenSpeicher& einstellungen() const { return _einstellungen; }
  // The folder the database lies in; dialogs for the person's own files start there.
  std::filesystem::path dokumentenOrdner() const;
  // What "now" is for this run: the system clock, unless a test has set it.
  Uhr& uhr() { return _uhr; }
  const Uhr& uhr() const { return _uhr; }

  // The exchange with the person's other computers through the folder of the settings; idle
  // while none is set.
  abgleich::Abgleich& abgleich() { return *_abgleich; }
  // Sets the exchange folder (empty: none) after checking it; the message says why not.
  std::optional<std::string> setzeAbgleichOrdner(const std::string& ordner);

  // The user whose services the main screen counts and the entry list and both exports show.
  // Only the main screen chooses it; it lives for the run and is never saved.
  std::optional<std::int64_t> aktuelleBenutzerNr() const { return _aktuelleBenutzerNr; }
  // Tells the listeners when the user is another one than before.
  void setAktuelleBenutzerNr(std::optional<std::int64_t> nr);
  // True the first time it is asked in this run: the reminder of unpaid statements shows once
  // per start, however often the main screen is made anew.
  bool erinnerungZeigen();

  // For what may finish after this context is gone (a file written after its window closed):
  // it asks first whether the context still lives.
  AliveGuard::Watch lebt() const { return _alive.watch(); }

  [[nodiscard]] Subscription beobachteBenutzer(std::function<void()> beobachter) {
    return _benutzerGewechselt.subscribe(std::move(beobachter));
  }

 private:
  void _abgleichEinrichten();

  daten::Database _database;
  EinstellungenSpeicher _einstellungen;
  Uhr _uhr;
  std::shared_ptr<abgleich::Abgleich> _abgleich;
  std::optional<std::int64_t> _aktuelleBenutzerNr;
  Signal<> _benutzerGewechselt;
  bool _erinnerungGezeigt = false;
  AliveGuard _alive;
};

}  // namespace orvel
