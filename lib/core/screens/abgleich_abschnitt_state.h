#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "screens/screen_host.h"

namespace orvel {

// One field of a conflict as the list shows it: what this computer has and what the other one
// had for it.
struct KonfliktFeld {
  std::string feld;
  std::string hier;
  std::string dort;
};

// A row changed on two computers while they were apart, with the fields that differ.
struct KonfliktZeile {
  std::int64_t nr;
  std::string titel;
  std::vector<KonfliktFeld> felder;
};

// The settings page's section "Abgleich zwischen Computern": the exchange folder, what the
// exchange has to say, and the conflicts with both versions side by side.
class AbgleichAbschnittState {
 public:
  static constexpr const char* kTitel = "Abgleich zwischen Computern";
  static constexpr const char* kErklaerung =
      "Wählen Sie einen Ordner, den ein Synchronisationsprogramm (etwa Syncthing oder "
      "Nextcloud) auf Ihre anderen Computer bringt. Orvel Dienst legt dort seine Änderungen ab "
      "und übernimmt die der anderen Computer. Die Datenbank selbst liegt nie in diesem Ordner.";
  static constexpr const char* kOrdnerLabel = "Abgleichsordner";
  static constexpr const char* kKeinOrdner = "Kein Abgleich";
  static constexpr const char* kWaehlen = "Ordner wählen…";
  static constexpr const char* kOrdnerTitel = "Ordner für den Abgleich wählen";
  static constexpr const char* kBeenden = "Abgleich beenden";
  static constexpr const char* kGesetzt =
      "Der Abgleich läuft über diesen Ordner. Richten Sie ihn auf den anderen Computern ebenso "
      "ein.";
  static constexpr const char* kBeendet = "Dieser Computer gleicht nicht mehr ab.";
  static constexpr const char* kKonflikte = "Konflikte";
  static constexpr const char* kKeineKonflikte = "Keine Konflikte.";
  static constexpr const char* kHier = "Auf diesem Computer";
  static constexpr const char* kDort = "Vom anderen Computer";
  static constexpr const char* kBehalten = "Diese Fassung behalten";
  static constexpr const char* kGeloescht = "gelöscht";
  static constexpr const char* kBehaltenFehler = "Die Fassung ließ sich nicht übernehmen: ";

  AbgleichAbschnittState(ScreenHost& host, AppZustand& app);

  // The folder, or kKeinOrdner.
  std::string ordnerText() const;
  bool hatOrdner() const { return !_app.einstellungen().werte().abgleichOrdner.empty(); }
  void ordnerWaehlen();
  void beenden();
  std::vector<std::string> hinweise() const { return _app.abgleich().hinweise(); }
  const std::vector<KonfliktZeile>& konflikte() const { return _konflikte; }
  // Keeps the version of this computer (`hier`) or the other one of the conflict at `index`.
  void behalten(std::size_t index, bool hier);

 private:
  void _lade();

  ScreenHost& _host;
  AppZustand& _app;
  std::vector<KonfliktZeile> _konflikte;
  Subscription _aenderungen;
  Subscription _hinweise;
};

}  // namespace orvel
