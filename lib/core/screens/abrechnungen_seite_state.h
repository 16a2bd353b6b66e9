#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/abrechnung_repository.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"
#include "util/geld.h"

namespace orvel {

// "Abrechnungen": every statement and report form that was exported, newest first, with its
// state, what each employer still owes, and the actions on a record (its state and day, the
// file, the e-mail).
class AbrechnungenSeiteState {
 public:
  static constexpr const char* kTitel = "Abrechnungen";
  static constexpr const char* kLeer =
      "Noch keine Abrechnungen. Jede exportierte Abrechnung und Mitteilung erscheint hier.";
  static constexpr const char* kGeaendertNachVersand = "nach dem Versand geändert";
  static constexpr const char* kGeaendertNachErstellen = "nach dem Erstellen geändert";
  static constexpr const char* kUeberfaellig = "seit über 8 Wochen unbezahlt";
  static constexpr const char* kOffenTitel = "Offen je Dienstgeber";
  static constexpr const char* kNichtsOffen = "Nichts offen.";
  static constexpr const char* kPerEmail = "Per E-Mail senden…";
  // The day a state is set on; today unless another is typed.
  static constexpr const char* kTagLabel = "_Stand am Tag:";
  static constexpr const char* kDateiOeffnen = "Datei öffnen";
  static constexpr const char* kErinnerungAus = "Nicht mehr erinnern";
  static constexpr const char* kVersendetFrage = "Wurde die E-Mail versendet?";
  static constexpr const char* kJaVersendet = "Ja, versendet";
  static constexpr const char* kNochNicht = "Noch nicht";
  // How long a statement may be sent and unpaid before it is recalled.
  static constexpr int kErinnerungNachTagen = 56;

  // One record as the list shows it.
  struct Zeile {
    std::int64_t abrechnungId = 0;
    // "Abrechnung" or "Mitteilung"
    std::string art;
    std::string gemeinde;
    // "1. Dez. 2026 – 31. Dez. 2026", "bis 31. Dez. 2026", "alle Dienste"
    std::string zeitraum;
    std::string betrag;
    // "erstellt", "versendet am 5. Jan. 2027", "bezahlt am …", "storniert"
    std::string status;
    daten::AbrechnungsStatus stand = daten::AbrechnungsStatus::erstellt;
    // Empty, or kGeaendertNachVersand / kGeaendertNachErstellen.
    std::string geaendert;
    // Sent and unpaid beyond kErinnerungNachTagen, reminder not dismissed.
    bool ueberfaellig = false;
    std::string datei;
    // "erstellt am 5. Jan. 2027 · 4 Diensteinsätze"
    std::string erstellt;
    // The card's third line: the state with its marks ("versendet am … · nach dem Versand
    // geändert"), shown in bold when it carries a mark.
    std::string standZeile;
    bool hervorheben = false;
    // The states the record can be set to from its card, with their buttons' labels.
    struct Aktion {
      const char* text;
      daten::AbrechnungsStatus status;
    };
    std::vector<Aktion> aktionen;
  };
  struct Offen {
    std::string gemeinde;
    Geld betrag;
  };

  AbrechnungenSeiteState(ScreenHost& host, AppZustand& app);

  const std::vector<Zeile>& zeilen() const { return _zeilen; }
  // What is not paid yet (statements created or sent), per employer, in German order.
  const std::vector<Offen>& offen() const { return _offen; }
  // "5.1.2027": today, what the day field shows before the user types another.
  std::string heuteText() const;

  // ---- what the rule says, without a screen
  // "versendet am 5. Jan. 2027"
  static std::string statusText(daten::AbrechnungsStatus status, std::optional<std::int64_t> tag);
  static std::string zeitraumText(std::optional<std::int64_t> von, std::optional<std::int64_t> bis);
  // A statement sent kErinnerungNachTagen days or longer before `heute`, neither paid nor
  // cancelled, whose reminder was not dismissed.
  static bool erinnerungFaellig(const daten::Abrechnung& abrechnung, std::int64_t heute);
  // What employers owe from these records.
  static std::vector<Offen> offeneSummen(const std::vector<daten::Abrechnung>& abrechnungen);
  // Paid and open per employer, of the statements of a year (the year their period begins in,
  // without a period that of their earliest service, else the year they were made), or of all
  // when no year is given; in German order.
  struct Stand {
    std::string gemeinde;
    Geld bezahlt;
    Geld offen;
  };
  static std::vector<Stand> standImJahr(const std::vector<daten::Abrechnung>& abrechnungen,
                                        std::optional<int> jahr);
  // The message on the main screen once per start: none when no record is due.
  static std::optional<std::string> erinnerungText(const std::vector<daten::Abrechnung>& alle,
                                                   std::int64_t heute);

  // ---- user actions
  // Sets the state of the row's record; its day is the day typed ("5.1.2027"), today when the
  // text is empty. A text that is no day is said and changes nothing.
  void setzeStatus(std::size_t index, daten::AbrechnungsStatus status,
                   const std::string& tagText = {});
  void dateiOeffnen(std::size_t index);
  void erinnerungAusschalten(std::size_t index);
  // Hands the file to the mail program with the employer's address and a short text, then asks
  // whether it went out and marks it "versendet" when it did. Where no mail program takes a
  // file, the folder opens and the message names the address.
  void perEmail(std::size_t index);

 private:
  void _laden();
  std::int64_t _heute() const;
  const Zeile* _zeile(std::size_t index) const;

  ScreenHost& _host;
  AppZustand& _app;
  daten::AbrechnungRepository _repository;
  std::vector<daten::Abrechnung> _abrechnungen;
  std::vector<Zeile> _zeilen;
  std::vector<Offen> _offen;
  Subscription _aenderungen;
  AliveGuard _alive;
};

}  // namespace orvel
