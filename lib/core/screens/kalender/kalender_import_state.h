#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/entgelt.h"
#include "daten/gemeinde.h"
#include "daten/kalender_repository.h"
#include "kalender/kalender_abruf.h"
#include "kalender/kalender_termin.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"

namespace orvel {

// "Dienste aus Kalender übernehmen…": reads a calendar file or a subscription, lists every
// occurrence of the period that is not stored yet, with the employer and pay-rate item it
// will get, and writes the ticked ones as services of the current user. An occurrence stored
// before shows up again only when its time changed, unticked, for the user to accept.
class KalenderImportState {
 public:
  static constexpr const char* kTitel = "Dienste aus Kalender übernehmen";
  static constexpr const char* kDateiWaehlen = "Kalenderdatei öffnen…";
  static constexpr const char* kDialogTitel = "Kalenderdatei auswählen";
  static constexpr const char* kFilterName = "Kalender (iCalendar)";
  static constexpr const char* kAbonnement = "Abonnement-Adresse (https:// oder webcal://):";
  static constexpr const char* kAbonnementLaden = "Abonnement laden";
  static constexpr const char* kZeitraumVon = "Termine ab:";
  static constexpr const char* kZeitraumBis = "bis vor:";
  static constexpr const char* kUebernehmen = "Übernehmen";
  // The preview's column headings.
  static constexpr const char* kSpalteDatum = "Datum";
  static constexpr const char* kSpalteZeit = "Zeit";
  static constexpr const char* kSpalteTitel = "Titel";
  static constexpr const char* kSpalteOrt = "Ort";
  static constexpr const char* kSpalteDienstgeber = "Dienstgeber";
  static constexpr const char* kSpalteVerguetung = "Vergütung";
  static constexpr const char* kSpalteStatus = "Status";
  static constexpr const char* kKeinBenutzer =
      "Bitte zuerst auf der Hauptseite einen Benutzer wählen.";
  static constexpr const char* kKeineNeuen =
      "Der Kalender enthält im gewählten Zeitraum keine neuen Termine.";
  static constexpr const char* kOhneZuordnung =
      "Bitte für jeden angehakten Termin Dienstgeber und Entgeltposition wählen.";
  static constexpr const char* kVerschoben = "verschoben";
  // A calendar entry without an end lasts as long as its pay-rate item (its hours), else one
  // hour; the preview says so.
  static constexpr const char* kEndeAngenommen = "Ende angenommen: Dauer der Entgeltposition";
  static constexpr const char* kEndeEineStunde = "Ende angenommen: 1 Stunde";
  static constexpr const char* kNichtGelesen = "Die Datei konnte nicht gelesen werden.";
  static constexpr const char* kWirdGelesen = "Kalender wird gelesen …";
  static constexpr const char* kNichtUebernommen = "Die Termine wurden nicht übernommen: ";
  static constexpr const char* kZurueckgenommen = "Die Übernahme wurde zurückgenommen.";
  // Followed by the row's date and kEndeVorBeginnRat.
  static constexpr const char* kEndeVorBeginn = "Der Termin am ";
  static constexpr const char* kEndeVorBeginnRat =
      " endet vor seinem Beginn. Bitte den Haken entfernen oder das Ende im Kalender "
      "berichtigen; übernommen wurde nichts.";

  struct Zeile {
    kalender::KalenderTermin termin;
    // A stored service whose occurrence moved; none for a new one.
    std::optional<std::int64_t> verschobenerDienst;
    std::int64_t alterBeginn = 0;
    bool angehakt = true;
    std::optional<std::int64_t> gemeindeId, entgeltId;
    // The user chose in the preview: remembered as a rule at "Übernehmen".
    bool gemeindeGewaehlt = false, entgeltGewaehlt = false;
  };

  // Fetches a subscription's text; antwort(text, "") or antwort(none, German reason). The
  // program fetches over the network (KalenderAbruf); tests hand in their own.
  using Abruf =
      std::function<void(const std::string& adresse, kalender::KalenderAbruf::Antwort antwort)>;

  // What the worker makes of a calendar's text: the rows and sentences of the preview, with
  // the employers and items they were matched against.
  struct Vorschau {
    // The text was a calendar (else `fehler` says why).
    bool gelesen = false;
    std::string text;
    std::vector<Zeile> zeilen;
    std::size_t bereitsUebernommen = 0;
    std::vector<std::string> hinweise;
    std::optional<std::string> fehler;
    std::vector<daten::Gemeinde> gemeinden;
    std::vector<daten::Entgelt> entgelte;
  };
  // Reads the text's occurrences of [von, bis) and matches them against what `database`
  // holds for the user; reports occurrences done of all and stops when cancelled.
  static Vorschau vorschauBauen(daten::Database& database, const std::string& text,
                                std::int64_t benutzer, std::int64_t von, std::int64_t bis,
                                Progress& progress);

  KalenderImportState(ScreenHost& host, AppZustand& app, Abruf abruf = {});
  // Cancels a preview still being built.
  ~KalenderImportState();
  KalenderImportState(const KalenderImportState&) = delete;
  KalenderImportState& operator=(const KalenderImportState&) = delete;

  // [von, bis) in milliseconds; the current calendar year until set.
  std::int64_t zeitraumVon() const { return _von; }
  std::int64_t zeitraumBis() const { return _bis; }
  void setZeitraum(std::int64_t von, std::int64_t bis);

  // The open dialog, then the chosen file.
  void dateiWaehlen();
  void dateiLaden(const std::string& pfad);
  void abonnementLaden(const std::string& adresse);
  // Reads a calendar's text and builds the preview on the worker; a file that is no calendar
  // leaves the preview empty and says why.
  void textLaden(const std::string& text);

  const std::vector<Zeile>& zeilen() const { return _zeilen; }
  // Occurrences of the period that are stored already and did not move.
  std::size_t bereitsUebernommen() const { return _bereitsUebernommen; }
  // Sentences about what the file held but the import leaves out, and about the last load.
  const std::vector<std::string>& hinweise() const { return _hinweise; }
  const std::optional<std::string>& fehler() const { return _fehler; }

  const std::vector<daten::Gemeinde>& gemeinden() const { return _gemeinden; }
  const std::vector<daten::Entgelt>& entgelte() const { return _entgelte; }

  // The row's texts: "So., 17. März 2024", "10:00–11:00", "verschoben (vorher 09:30)".
  std::string datumText(std::size_t i) const;
  std::string zeitText(std::size_t i) const;
  std::string statusText(std::size_t i) const;

  void setAngehakt(std::size_t i, bool wert);
  void setGemeinde(std::size_t i, std::int64_t gemeindeId);
  void setEntgelt(std::size_t i, std::int64_t entgeltId);

  std::size_t angehakt() const;
  // Writes the ticked rows in one transaction and offers "Rückgängig" in the message.
  void uebernehmen();
  // Takes back exactly what the last "Übernehmen" wrote; false when there is nothing to undo.
  bool rueckgaengig();

 private:
  void _stammdatenLaden();
  // For an entry without an end: the end after the hours of the row's item.
  static void _endeNachEntgelt(const std::vector<daten::Entgelt>& entgelte, Zeile& zeile);
  // The hours of the row's item; none without an item or factor.
  static std::optional<double> _stunden(const std::vector<daten::Entgelt>& entgelte,
                                        const Zeile& zeile);
  // lesen gets the calendar's text on the worker (false: the file could not be read).
  void _vorschauStarten(std::function<bool(std::string& text)> lesen);
  void _vorschauZeigen(Vorschau vorschau);

  ScreenHost& _host;
  AppZustand& _app;
  Abruf _abruf;
  std::int64_t _von = 0, _bis = 0;
  std::string _letzterText;
  std::vector<Zeile> _zeilen;
  std::size_t _bereitsUebernommen = 0;
  std::vector<std::string> _hinweise;
  std::optional<std::string> _fehler;
  std::vector<daten::Gemeinde> _gemeinden;
  std::vector<daten::Entgelt> _entgelte;
  std::optional<daten::KalenderImportProtokoll> _protokoll;
  std::shared_ptr<Progress> _laeuft;
  AliveGuard _alive;
  Subscription _aenderungen;
};

}  // namespace orvel
