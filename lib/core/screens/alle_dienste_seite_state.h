#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/benutzer.h"
#include "daten/benutzer_repository.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde.h"
#include "daten/gemeinde_repository.h"
#include "screens/app_texte.h"
#include "screens/dienst_formular.h"
#include "screens/dienst_serie.h"
#include "screens/routen.h"
#include "screens/screen_host.h"
#include "screens/sicherung_am_host.h"
#include "sicherung/sicherungs_aktionen.h"

namespace orvel {

// The main screen: captures one service entry at a time, shows how many entries the current
// user has, and carries the app bar with its two navigation drawers. The current user is the
// context's aktuelleBenutzerNr, which only this screen sets. What it shows follows every write
// announced on the database, wherever it was made: another screen's save, a delete or its undo
// in the entry list, a restore.
class AlleDiensteSeiteState {
 public:
  // ---- texts
  static constexpr const char* kTitel = "Orvel - Dienste";
  static constexpr const char* kBenutzerLabel = "Benutzer";
  static constexpr const char* kGemeindeLabel = "Dienstgeber";
  static constexpr const char* kEntgeltLabel = "Vergütungstabelle";
  static constexpr const char* kBenutzerHinzufuegen = "Benutzer hinzufügen";
  static constexpr const char* kGemeindeHinzufuegen = "Dienstgeber/Kirchengem. zufügen";
  static constexpr const char* kEntgeltZufuegen = "Zufügen";
  static constexpr const char* kOder = "oder";
  static constexpr const char* kImport = "Import";
  static constexpr const char* kDienstbeginnLabel = "Dienstbeginn";
  static constexpr const char* kDienstendeLabel = "Dienstende";
  static constexpr const char* kKmLabel = "Entfernungskilometer";
  static constexpr const char* kBemerkungLabel = "Bemerkungen";
  static constexpr const char* kZuruecksetzen = "Zurücksetzen";
  static constexpr const char* kSpeichern = "Speichern";
  static constexpr const char* kGespeichert = "Diensteinsatz wurde gespeichert";
  static constexpr const char* kWiederholungLabel = "Wiederholung";
  static constexpr const char* kEinmalig = "Einmalig";
  static constexpr const char* kWoechentlich = "Wöchentlich bis …";
  static constexpr const char* kZweiwoechentlich = "Alle 2 Wochen bis …";
  static constexpr const char* kWiederholenBisLabel = "Wiederholen bis";
  static constexpr const char* kLetztenUebernehmen = "Letzten Dienst übernehmen";
  static constexpr const char* kUebernommen = "Diensteinsatz übernommen – noch nicht gespeichert";
  static constexpr const char* kNichtMehrVorhanden = "Der Diensteinsatz ist nicht mehr vorhanden.";

  static constexpr const char* kKeinBenutzerAngelegt = "Kein Benutzer angelegt";
  static constexpr const char* kBenutzerAuswaehlen = "Benutzer auswählen";
  static constexpr const char* kKeineGemeindeAngelegt = "Keine Kirchengemeinde angelegt";
  static constexpr const char* kGemeindeAuswaehlen = "Kirchengemeinde auswählen";
  static constexpr const char* kKeineVerguetungDefiniert = "Keine Vergütung definiert";
  static constexpr const char* kKeineVerguetungAusgewaehlt = "Keine Vergütung ausgewählt";

  // Shown while a user, an employer or a pay-rate item is still missing.
  static constexpr const char* kHilfeText =
      "\nSobald\n - 1 Benutzer,\n - 1 Dienstgeber und\n - 1 Eintrag in der "
      "Vergütungstabelle\nvorhanden sind, können an dieser Stelle Diensteinsätze erfasst und "
      "gespeichert werden.";

  // The bubble of the information icon beside "Import", in its four parts.
  static constexpr const char* kBlaseUeberschrift = "Pauschalvergütungen\n";
  static constexpr const char* kBlaseText =
      "Entweder einen selbstdefinierten Eintrag hinzufügen:\nEs öffnet sich eine Eingabemaske, "
      "in der dann die Daten eingegeben werden können\n\noder:\nman importiert vorgefertigte "
      "Datensätze, welche dann in etwa wie folgt aussehen:\n";
  static constexpr const char* kBlaseBeispiel =
      "A | Hauptgottesdienst mit Taufe, 3,0h\n..| .\nC | Predigtgottesdienst, 2,0h\n..| ...\nA | "
      "Vokalchorprobe 90Min., 3,0h\n..| ...\n";
  static constexpr const char* kBlaseSchluss =
      "\netc.\n\nDiese Importmöglichkeit besteht solange keinerlei Pauschalvergütung angelegt ist "
      "bzw besteht!😎";

  // ---- drawers: the one table of their items, which the view shows and this state runs.
  // Items count from 0 over the items alone, disabled ones included.
  enum class DrawerAktion {
    seite,        // opens the route
    exportSeite,  // opens the route once there is a user to export for
    sicherungErstellen,
    sicherungWiederherstellen,
    hellDunkel,
    hilfe,
  };
  struct DrawerEintrag {
    const char* label;
    // An icon name, or a picture of the program's data ending in ".png"; the second one
    // stands while the item is highlighted ("" keeps the first).
    const char* icon;
    const char* iconHervorgehoben;
    bool aktiv;
    bool trennerDavor;
    DrawerAktion aktion;
    std::optional<Route> route;  // for seite and exportSeite
    // The drawer stays open where the person sees the change, or the screen changes nothing.
    bool bleibtOffen;
  };
  static constexpr std::array<DrawerEintrag, 8> kLinkeEintraege = {{
      {"Persönliche Daten", "contact-new-symbolic", "audio-x-generic-symbolic", true, false,
       DrawerAktion::seite, routen::kGotoBenutzer, false},
      {"Dienststelle(n) verwalten", "assets/icon/kirche_icon.png", "", true, false,
       DrawerAktion::seite, routen::kGotoGemeinde, false},
      {"Vergütungstabelle festlegen", "view-list-symbolic", "dialog-information-symbolic", true,
       false, DrawerAktion::seite, routen::kGotoEntgelttabelle, false},
      {"Datensicherung erstellen…", "document-save-symbolic", "", true, false,
       DrawerAktion::sicherungErstellen, std::nullopt, false},
      // A restore is announced as a change of everything; the listener loads it.
      {"Datensicherung wiederherstellen…", "document-revert-symbolic", "", true, false,
       DrawerAktion::sicherungWiederherstellen, std::nullopt, false},
      {"Einstellungen", "preferences-system-symbolic", "", true, true, DrawerAktion::seite,
       routen::kEinstellungen, false},
      {"Heller/Dunkler Modus", "weather-clear-night-symbolic", "help-browser-symbolic", true, false,
       DrawerAktion::hellDunkel, std::nullopt, true},
      {"Info", "dialog-information-symbolic", "help-browser-symbolic", true, false,
       DrawerAktion::seite, routen::kGotoUeberMich, true},
  }};
  static constexpr int kSicherungErstellen = 3;
  static constexpr int kSicherungWiederherstellen = 4;
  static constexpr int kEinstellungen = 5;
  static constexpr int kHellDunkel = 6;
  static constexpr const char* kLinkerFuss = kVersionText;
  static constexpr std::array<DrawerEintrag, 7> kRechteEintraege = {{
      {"Hilfe", "contact-new-symbolic", "help-browser-symbolic", true, false, DrawerAktion::hilfe,
       std::nullopt, false},
      {"Export nach Excel", "x-office-spreadsheet-symbolic", "x-office-presentation-symbolic", true,
       false, DrawerAktion::exportSeite, routen::kGotoExcelexport, false},
      {"Drucken (Wendholm)...", "x-office-document-symbolic", "printer-symbolic", true, false,
       DrawerAktion::exportSeite, routen::kGotoPdfWendholmExport, false},
      {"Jahresübersicht", "x-office-calendar-symbolic", "x-office-calendar-symbolic", true, false,
       DrawerAktion::seite, routen::kGotoJahresUebersicht, false},
      {"Abrechnungen", "mail-send-symbolic", "", true, false, DrawerAktion::seite,
       routen::kAbrechnungen, false},
      {"Dienste als Kalender exportieren…", "x-office-calendar-symbolic", "", true, true,
       DrawerAktion::exportSeite, routen::kGotoKalenderExport, false},
      {"Dienste aus Kalender übernehmen…", "document-open-symbolic", "", true, false,
       DrawerAktion::exportSeite, routen::kGotoKalenderImport, false},
  }};
  static constexpr int kHilfeEintrag = 0;
  static constexpr const char* kKeineExportDaten = "Es sind keine Daten für den Export verfügbar!";

  // Runs _initDatabase.
  AlleDiensteSeiteState(ScreenHost& host, AppZustand& app);
  // The same, but the user's services are counted only from ersteZaehlung on: counting reads
  // the whole index of the user, which grows with the data, and the window's first frame does
  // not wait for it.
  struct SpaeterZaehlen {};
  AlleDiensteSeiteState(ScreenHost& host, AppZustand& app, SpaeterZaehlen);
  // Counts for the first time (the view calls it right after its first frame); later counts
  // follow the announcements as usual.
  void ersteZaehlung();
  // Once per start, after the first frame: the statements sent and unpaid for 8 weeks, with
  // a button that opens "Abrechnungen".
  void erinnerungZeigen();
  static constexpr const char* kErinnerungAnzeigen = "Anzeigen";

  // What "Speichern" says after storing `anzahl` entries: a series of one is a single entry.
  static std::string gespeichertText(std::size_t anzahl);

  // ---- what the screen shows
  // Rows whose name (user, employer) or group and description (item) hold text.
  const std::vector<daten::Benutzer>& benutzerListe() const { return _benutzerListe; }
  const std::vector<daten::Gemeinde>& gemeindeListe() const { return _gemeindeListe; }
  const std::vector<daten::Entgelt>& entgelteListe() const { return _entgelteListe; }
  std::optional<std::int64_t> defaultBenutzerNr() const { return _defaultBenutzerNr; }
  std::optional<std::int64_t> defaultGemeindeNr() const { return _defaultGemeindeNr; }
  std::optional<std::int64_t> defaultEntgeltNr() const { return _defaultEntgeltNr; }
  // The chosen user is the context's aktuelleBenutzerNr.
  std::optional<std::int64_t> benutzerNr() const;
  std::optional<std::int64_t> gemeindeNr() const { return _formular.gemeindeNr(); }
  std::optional<std::int64_t> entgeltNr() const { return _formular.entgeltNr(); }
  const std::string& kmVorgabe() const { return _kmVorgabe; }

  // Counters of the three selection lists: "∑ 3 Benutzer" and so on.
  std::string benutzerZaehler() const;
  std::string gemeindeZaehler() const;
  std::string entgelteZaehler() const;
  // The default user is shown in green, the default employer in blue.
  bool benutzerIstGruen(std::size_t index) const;
  bool gemeindeIstBlau(std::size_t index) const;
  // "B | Hauptgottesdienst ohne Abendmahl"
  std::string entgeltText(std::size_t index) const;

  // The selection lists' validators, evaluated continuously.
  std::optional<std::string> benutzerValidator() const;
  std::optional<std::string> gemeindeValidator() const;
  std::optional<std::string> entgeltValidator() const;
  // The date-time fields' validators, set by speichern and cleared by resetAll.
  const std::optional<std::string>& dienstBeginnValidator() const {
    return _formular.dienstBeginnValidator();
  }
  const std::optional<std::string>& dienstEndeValidator() const {
    return _formular.dienstEndeValidator();
  }
  const std::optional<std::string>& kmValidator() const { return _formular.kmValidator(); }

  bool zeigeBenutzerHinzufuegen() const;
  bool zeigeGemeindeHinzufuegen() const;
  // The row "Zufügen", "oder", "Import" and the information icon.
  bool zeigeEntgeltZufuegen() const;
  bool zeigeHilfeText() const;
  // Begin, end, kilometres and remark.
  bool zeigeErfassung() const;

  // Milliseconds since the epoch; none while the field is empty.
  std::optional<std::int64_t> dienstBeginn() const { return _formular.dienstBeginn(); }
  std::optional<std::int64_t> dienstEnde() const { return _formular.dienstEnde(); }
  // "14. März 2024 09:30", empty while the field is empty.
  std::string dienstBeginnText() const { return _formular.dienstBeginnText(); }
  // Under "Dienstbeginn": the begin's Sunday or feast in the chosen employer's church year,
  // empty for none.
  std::string kirchenjahrText() const { return _formular.kirchenjahrText(_gemeindeListe); }
  std::string dienstEndeText() const { return _formular.dienstEndeText(); }
  const std::string& kmText() const { return _formular.kmText(); }
  const std::string& bemerkungText() const { return _formular.bemerkungText(); }

  // The repetition below the end; "bis" is a point in time on the last day of the series.
  Wiederholung wiederholung() const { return _wiederholung; }
  bool zeigeWiederholenBis() const { return _wiederholung != Wiederholung::einmalig; }
  std::optional<std::int64_t> wiederholenBis() const { return _wiederholenBis; }
  // Set by speichern when the series is refused; cleared by resetAll.
  const std::optional<std::string>& wiederholungValidator() const { return _wiederholungValidator; }
  // While the current user has a stored service and the form can take it.
  bool zeigeLetztenDienstUebernehmen() const;

  // Counts the resets (after a save, "Zurücksetzen"): each one puts the keyboard focus back on
  // the begin, where the next service starts.
  int zurueckgesetzt() const { return _zurueckgesetzt; }

  std::int64_t anzahlDienste() const { return _anzahlDienste; }
  // "1 Diensteinsatz verwalten." or "0 Diensteinsätze verwalten."
  // "12 Diensteinsätze verwalten."; without the number until the services were counted.
  std::string diensteButtonText() const;

  // ---- user actions on the form
  // The kilometres follow the employer until typed (setKmText); the end follows the begin by
  // the item's hours until set by hand.
  void waehleBenutzer(std::int64_t nr);
  void waehleGemeinde(std::int64_t nr);
  void waehleEntgelt(std::int64_t nr);
  void setDienstBeginn(std::optional<std::int64_t> millis);
  void setDienstEnde(std::optional<std::int64_t> millis);
  void setKmText(std::string text);
  void setBemerkungText(std::string text);
  void setWiederholung(Wiederholung wiederholung);
  void setWiederholenBis(std::optional<std::int64_t> millis);
  // Fills the form from a stored service: its employer, pay-rate item, km and remark, and its
  // times of day on today's date. Nothing is stored until "Speichern".
  void uebernimmDienst(std::int64_t diensteId);
  // "Letzten Dienst übernehmen": the current user's service stored last.
  void letztenDienstUebernehmen();
  // "Speichern"
  void speichern();
  // "Zurücksetzen"; also after a save.
  void resetAll();
  void benutzerHinzufuegen();
  void gemeindeHinzufuegen();
  void entgeltZufuegen();
  // "Import": writes the standard pay-rate list, then reloads everything.
  void importieren();
  // The entry-count button. The list may close with a service to take over.
  void diensteVerwalten();

  // ---- app bar and drawers
  int menuIndexLinks() const { return _menuIndexLinks; }
  int menuIndexRechts() const { return _menuIndexRechts; }
  bool linkerDrawerOffen() const { return _linkerDrawerOffen; }
  bool rechterDrawerOffen() const { return _rechterDrawerOffen; }
  void oeffneLinkenDrawer();
  void oeffneRechtenDrawer();
  // The user closed a drawer (tap outside, Escape).
  void schliesseDrawer();
  // Disabled or unknown items do nothing.
  void waehleLinkenEintrag(int index);
  void waehleRechtenEintrag(int index);
  // The year overview, from its drawer item or its key (Ctrl+J). It also opens without a
  // user: it says itself that there is nothing to show.
  void oeffneJahresUebersicht();

 private:
  void _initDatabase();
  // Loads again what the change may have made out of date.
  void _datenGeaendert(const daten::Change& aenderung);
  void _updateBenutzerList();
  void _updateGemeindeList();
  void _updateEntgelteList();
  // The item, and its hours for the end that follows the begin.
  void _waehleEntgelt(std::optional<std::int64_t> nr);
  void _updateDiensteList();
  AlleDiensteSeiteState(ScreenHost& host, AppZustand& app, bool gezaehlt);
  bool _addRecord();
  // The save's message, with the allowance's when the save passed one of its thresholds.
  void _zeigeGespeichert(const std::string& text, const std::vector<std::int64_t>& beginne);
  bool _addSerie(const std::vector<DienstTermin>& termine);
  void _meldeFehler(const std::string& was, const std::exception& e);
  void _fuehreAus(const DrawerEintrag& eintrag);
  void _oeffne(Route route);

  ScreenHost& _host;
  AppZustand& _app;
  daten::BenutzerRepository _benutzer;
  daten::GemeindeRepository _gemeinden;
  daten::EntgeltRepository _entgelte;
  daten::DienstRepository _dienste;
  SicherungsAktionen _sicherung{sicherungAmHost(_host), _app};
  std::vector<daten::Benutzer> _benutzerListe;
  std::optional<std::int64_t> _defaultBenutzerNr;
  std::vector<daten::Gemeinde> _gemeindeListe;
  std::optional<std::int64_t> _defaultGemeindeNr;
  std::string _kmVorgabe;
  std::vector<daten::Entgelt> _entgelteListe;
  std::optional<std::int64_t> _defaultEntgeltNr;
  DienstFormular _formular;
  // Typed into the kilometres since the last reset: they no longer follow the employer.
  bool _kmGetippt = false;
  Wiederholung _wiederholung = Wiederholung::einmalig;
  std::optional<std::int64_t> _wiederholenBis;
  std::optional<std::string> _wiederholungValidator;
  std::optional<std::int64_t> _letzterDienstNr;
  std::int64_t _anzahlDienste = 0;
  bool _gezaehlt = true;
  int _zurueckgesetzt = 0;
  int _menuIndexLinks = 0;
  int _menuIndexRechts = 0;
  bool _linkerDrawerOffen = false;
  bool _rechterDrawerOffen = false;
  // Last: it goes first, before anything its listener uses.
  Subscription _aenderungen;
};

}  // namespace orvel
