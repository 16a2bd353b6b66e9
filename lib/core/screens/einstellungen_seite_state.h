#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "einstellungen/einstellungen.h"
#include "screens/screen_host.h"
#include "screens/sicherung_am_host.h"
#include "sicherung/sicherungs_aktionen.h"

namespace orvel {

// One backup in the list of the settings page.
struct SicherungsZeile {
  std::string pfad;
  // "3. Dez. 2026", with the time for a copy taken before a restore
  std::string datum;
  // "1,4 MB"
  std::string groesse;
  // "3 Benutzer, 12 Dienstgeber, …", or why the copy cannot be read
  std::string bestand;
};

// The settings page: automatic backups, their folder, the existing backups with a restore for
// each, and the theme.
class EinstellungenSeiteState {
 public:
  static constexpr const char* kTitel = "Einstellungen";
  static constexpr const char* kAbschnittSicherung = "Datensicherung";
  static constexpr const char* kAutomatisch = "Automatische Datensicherung (einmal am Tag)";
  static constexpr const char* kOrdnerLabel = "Sicherungsordner";
  static constexpr const char* kOrdnerWaehlen = "Ordner wählen…";
  static constexpr const char* kOrdnerTitel = "Ordner für Datensicherungen wählen";
  static constexpr const char* kAufbewahrung =
      "Aufbewahrt werden die Sicherungen der letzten 7 Tage und je eine aus den letzten 12 "
      "Monaten, in denen gesichert wurde. Von Hand erstellte Sicherungen, die Kopien vor einer "
      "Wiederherstellung und Dateien, die Sie selbst hineinlegen, bleiben immer.";
  static constexpr const char* kVorhandene = "Vorhandene Sicherungen";
  static constexpr const char* kKeineSicherung = "Noch keine Datensicherung vorhanden.";
  static constexpr const char* kWiederherstellen = "Wiederherstellen";
  static constexpr const char* kAbschnittDarstellung = "Darstellung";
  static constexpr const char* kHell = "Hell";
  static constexpr const char* kDunkel = "Dunkel";
  static constexpr const char* kWieDasSystem = "Wie das System";
  static constexpr const char* kNichtLesbar = "nicht lesbar";
  static constexpr const char* kVorWiederherstellung = "vor einer Wiederherstellung";
  static constexpr const char* kVonHand = "von Hand";
  static constexpr const char* kAbschnittFreibetrag = "Übungsleiterfreibetrag";
  static constexpr const char* kFreibetragJahr = "Jahr";
  static constexpr const char* kFreibetragBetrag = "Betrag in €";
  static constexpr const char* kFreibetragUebernehmen = "Übernehmen";
  static constexpr const char* kFreibetragErklaerung =
      "Der Freibetrag je Jahr steht im Programm (1.848 € von 2002 bis 2006, 2.100 € bis 2012, "
      "2.400 € bis 2020, 3.000 € bis 2025, 3.300 € ab 2026). Ändert sich das Gesetz, tragen Sie "
      "den Betrag des Jahres hier ein; "
      "ein leeres Feld nimmt wieder den Betrag des Programms.";

  static constexpr const char* kAbschnittKirchenjahr = "Kirchenjahr neuer Dienstgeber";
  static constexpr const char* kKirchenjahrErklaerung =
      "Nach diesem Kirchenjahr tragen die Dienste eines neuen Dienstgebers den Namen ihres "
      "Sonn- oder Feiertags. Jeder Dienstgeber lässt sich in seinem Formular umstellen.";

  EinstellungenSeiteState(ScreenHost& host, AppZustand& app);

  bool automatisch() const { return _app.einstellungen().werte().automatischeSicherung; }
  void setAutomatisch(bool an);
  std::string ordner() const { return _app.einstellungen().sicherungsOrdner().string(); }
  // The folder chooser; a chosen folder is stored and its backups listed.
  void ordnerWaehlen();
  const std::vector<SicherungsZeile>& sicherungen() const { return _sicherungen; }
  void wiederherstellen(std::size_t index);
  Thema thema() const { return _app.einstellungen().werte().thema; }
  void setThema(Thema thema);
  // What the employer form preselects for a new parish.
  kirchenjahr::Tradition kirchenjahrVorgabe() const {
    return _app.einstellungen().werte().kirchenjahrVorgabe;
  }
  void setKirchenjahrVorgabe(kirchenjahr::Tradition tradition);

  // The allowance of a year: the years offered (from 2020 to two years ahead), the chosen one,
  // its amount as a text ("3.300,00") and whether it is the program's own.
  std::vector<int> freibetragJahre() const;
  int freibetragJahr() const { return _freibetragJahr; }
  void waehleFreibetragJahr(int jahr);
  std::string freibetragText() const;
  bool freibetragVomProgramm() const;
  // Empty: the program's amount again. Anything that is no amount is refused with a message.
  void setzeFreibetrag(const std::string& text);

  // "1,4 MB", "820 kB", "512 Bytes"
  static std::string groesseText(std::uintmax_t bytes);

  // For tests: the restore's stop points.
  SicherungsAktionen& aktionen() { return _aktionen; }

 private:
  void _ladeSicherungen();
  void _aendere(const std::function<void(Einstellungen&)>& aenderung);

  ScreenHost& _host;
  AppZustand& _app;
  SicherungsAktionen _aktionen{sicherungAmHost(_host), _app};
  std::vector<SicherungsZeile> _sicherungen;
  int _freibetragJahr;
  Subscription _aenderungen;
};

}  // namespace orvel
