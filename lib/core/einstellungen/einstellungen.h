#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "kirchenjahr/kirchenjahr.h"
#include "util/geld.h"
#include "util/signal.h"

namespace orvel {

enum class Thema { hell, dunkel, system };

// What the person can set on the settings page.
struct Einstellungen {
  bool automatischeSicherung = true;
  // Empty: the default folder beside the database.
  std::string sicherungsOrdner;
  Thema thema = Thema::system;
  // The Übungsleiter allowance of a year, where the person set it for a change of the law;
  // the other years take the program's table. The file keeps it in cents.
  std::map<int, Geld> freibetraege;
  // The church year a new parish's form starts with.
  kirchenjahr::Tradition kirchenjahrVorgabe = kirchenjahr::Tradition::evangelisch;
  // The folder a file-sync engine carries to the person's other computers (absolute); empty:
  // this computer keeps its data to itself.
  std::string abgleichOrdner;
};

// The settings of this run, kept in $XDG_CONFIG_HOME/orvel-dienst/einstellungen.ini (a GLib
// key file, written atomically). A missing file means the defaults; a file that is no key file
// also means the defaults, with a message; a single value that is wrong means the default for
// that setting alone, with a message naming it. The file stays as it is until the person
// changes a setting. The app's context owns the one store of a run; it is used on the main
// loop only.
class EinstellungenSpeicher {
 public:
  static constexpr const char* kNichtLesbar =
      "Die Einstellungen ließen sich nicht lesen; es gelten die Vorgaben.";
  static constexpr const char* kNichtGespeichert = "Die Einstellung wurde nicht gespeichert: ";
  // Followed by the settings concerned, e.g. "Sicherungsordner, Darstellung."
  static constexpr const char* kTeilweiseNichtLesbar =
      "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: ";
  static constexpr const char* kOrdnerNameUngeeignet =
      "Der Name des Ordners enthält Zeichen, die sich nicht speichern lassen. Bitte einen "
      "anderen Ordner wählen.";

  // Why a folder cannot be the backup folder as the settings file keeps it; none when it can.
  static std::optional<std::string> ordnerUngeeignet(const std::string& ordner);

  // Where the settings of this user live; the context asks it once, at start-up.
  static std::filesystem::path dateiPfad();

  // `datei`: the key file. `standardOrdner`: the backup folder while none is chosen, asked
  // at each use, since it lies beside the database. Nothing is read before laden.
  EinstellungenSpeicher(std::filesystem::path datei,
                        std::function<std::filesystem::path()> standardOrdner);
  EinstellungenSpeicher(const EinstellungenSpeicher&) = delete;
  EinstellungenSpeicher& operator=(const EinstellungenSpeicher&) = delete;

  const std::filesystem::path& datei() const { return _datei; }
  // Reads the file again (at start-up).
  void laden();
  const Einstellungen& werte() const { return _werte; }
  // Set by laden when the file exists but could not be used.
  const std::optional<std::string>& ladeFehler() const { return _ladeFehler; }

  // Changes the settings and writes the file. The change holds for this run even when the
  // file cannot be written; the returned message then says why.
  std::optional<std::string> aendern(const std::function<void(Einstellungen&)>& aenderung);

  // The folder the backups go to: the chosen one, else the default beside the database.
  std::filesystem::path sicherungsOrdner() const;

  // The desktop's own preference, reported by the window; "Wie das System" follows it.
  void setSystemIstDunkel(bool dunkel);
  bool systemIstDunkel() const { return _systemDunkel; }
  // Whether the window is to be drawn dark now.
  bool dunkel() const;
  // "Heller/Dunkler Modus": the other one of light and dark, from now on.
  std::optional<std::string> hellDunkelUmschalten();

  // Called after every change of the values (the window applies the theme), for as long as
  // the subscription lives.
  [[nodiscard]] Subscription beobachte(std::function<void()> beobachter);

 private:
  void _melden();

  std::filesystem::path _datei;
  std::function<std::filesystem::path()> _standardOrdner;
  Einstellungen _werte;
  std::optional<std::string> _ladeFehler;
  // The file is no key file at all: a change writes a new one instead of keeping its rest.
  bool _dateiUnbrauchbar = false;
  bool _systemDunkel = false;
  Signal<> _geaendert;
};

}  // namespace orvel
