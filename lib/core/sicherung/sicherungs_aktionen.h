#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app_zustand.h"
#include "daten/sicherung_abfragen.h"
#include "sicherung/sicherungs_oberflaeche.h"
#include "sicherung/wiederherstellung.h"
#include "util/alive_guard.h"
#include "util/uhr.h"
#include "util/zeit.h"

namespace orvel {

// "Datensicherung erstellen…" and "Datensicherung wiederherstellen…", shared by the main
// screen's drawer and the settings page: dialogs, checks, the confirmation and the messages.
class SicherungsAktionen {
 public:
  static constexpr const char* kErstellenTitel = "Datensicherung erstellen";
  static constexpr const char* kWiederherstellenTitel = "Datensicherung wiederherstellen";
  static constexpr const char* kFilterName = "Datenbanken (*.db)";
  static constexpr const char* kFilterMuster = "*.db";
  static constexpr const char* kAbbrechen = "Abbrechen";
  static constexpr const char* kWiederherstellen = "Wiederherstellen";
  static constexpr const char* kGespeichert = "Die Datensicherung wurde gespeichert.";
  static constexpr const char* kNichtGespeichert = "Die Datensicherung wurde nicht gespeichert: ";
  static constexpr const char* kWiederhergestellt = "Die Datensicherung wurde wiederhergestellt.";
  static constexpr const char* kNichtWiederhergestellt =
      "Die Datensicherung wurde nicht wiederhergestellt: ";
  static constexpr const char* kWirdGeprueft = "Datensicherung wird geprüft …";
  static constexpr const char* kWirdWiederhergestellt = "Datensicherung wird wiederhergestellt …";
  static constexpr const char* kAbgebrochen =
      "Die Wiederherstellung wurde abgebrochen. Die Daten sind unverändert.";
  // Why a write is refused while a restore runs.
  static constexpr const char* kSchreibenGesperrt =
      "Gerade wird eine Datensicherung wiederhergestellt. Bitte warten Sie, bis sie fertig ist.";
  // The button of a failure message: it stays until it is read and closed (or longer than a
  // success message would).
  static constexpr const char* kSchliessen = "Schließen";
  // After a restore, with a folder for the exchange between computers.
  static constexpr const char* kAbgleichTitel = "Abgleich zwischen Computern";
  static constexpr const char* kAbgleichFrage =
      "Sollen die anderen Computer diesen Stand übernehmen?\n\n"
      "Übernehmen: Sie erhalten die Daten der Sicherung; was die Sicherung nicht enthält, wird "
      "auch dort gelöscht.\n"
      "Nicht übernehmen: Die Daten der Sicherung kommen zu ihren Daten hinzu; dort wird nichts "
      "gelöscht.";
  static constexpr const char* kUebernehmen = "Übernehmen";
  static constexpr const char* kNichtUebernehmen = "Nicht übernehmen";
  static constexpr const char* kNichtUebernommen =
      "Die anderen Computer konnten den Stand nicht bekommen: ";

  // Works on the database, backup folder and clock of the app's context, as they are at each
  // use, and shows its dialogs and messages through `oberflaeche`.
  SicherungsAktionen(SicherungsOberflaeche oberflaeche, AppZustand& app);

  // Where the actions work, asked anew at each use; tests and a second context set their own.
  std::function<std::filesystem::path()> sicherungsOrdner;

  // Save dialog with "orveldienste-JJJJ-MM-TT-von-Hand.db" (a name the keeping rule never
  // deletes), then the copy.
  void erstellen();
  // Open dialog for *.db, then wiederherstellen.
  void wiederherstellenAuswaehlen();
  // Checks the file, asks with what it holds against the current data, and restores on yes.
  // The check and the restore run on the worker; while the restore runs, every write of the
  // program is refused with kSchreibenGesperrt, and "Abbrechen" stops it before its commit.
  // A restore is announced on the database's notifier as everything replaced, so that every
  // open screen loads anew; then its message is shown (only while these actions live).
  void wiederherstellen(const std::string& datei);

  // "3 Benutzer, 12 Dienstgeber, 30 Vergütungen, 360 Diensteinsätze (letzter Dienst 1. Dez. 2026)"
  static std::string bestandText(const daten::Bestand& b);
  // The date a backup stands for: from its name, else the file's modification time, else now.
  static LocalDateTime sicherungsDatum(const std::filesystem::path& datei, const Uhr& uhr);
  // "Sicherung vom 3. Dez. 2026: …. Aktuell: …. Wiederherstellen?"
  static std::string frageText(const LocalDateTime& datum, const daten::Bestand& sicherung,
                               const daten::Bestand& aktuell);

  // Tests stop the restore at its steps here.
  std::function<void(Wiederherstellung::Schritt)> haltepunkt;

 private:
  void _fehler(const std::string& text);
  void _stelleWiederHer(const std::string& datei);
  void _imHintergrund(WorkerJob job);
  void _frageAbgleich();

  SicherungsOberflaeche _oberflaeche;
  AppZustand& _app;
  AliveGuard _alive;
};

}  // namespace orvel
