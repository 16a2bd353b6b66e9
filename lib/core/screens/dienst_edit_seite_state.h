#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde.h"
#include "daten/gemeinde_repository.h"
#include "screens/dienst_formular.h"
#include "screens/screen_host.h"

namespace orvel {

// Changes one stored entry, the one named by the route's argument: employer, pay-rate item,
// begin, end, kilometres and remark.
class DienstEditSeiteState {
 public:
  static constexpr const char* kTitel = "Diensteinsatz bearbeiten";
  static constexpr const char* kPlatzhalter = "data";
  static constexpr const char* kGemeindeLabel = "Dienstgeber";
  static constexpr const char* kEntgeltLabel = "Vergütungstabelle";
  static constexpr const char* kDienstbeginnLabel = "Dienstbeginn";
  static constexpr const char* kDienstendeLabel = "Dienstende";
  static constexpr const char* kKmLabel = "Entfernungskilometer";
  static constexpr const char* kBemerkungLabel = "Bemerkungen";
  static constexpr const char* kZuruecksetzen = "Änderungen zurücksetzen";
  static constexpr const char* kSpeichern = "Änderungen speichern";
  static constexpr const char* kGeaendert = "Dienst wurde geändert";
  static constexpr const char* kUebernehmen = "Als neuen Dienst übernehmen";

  // Loads the choice lists and the entry.
  DienstEditSeiteState(ScreenHost& host, AppZustand& app, std::int64_t diensteId);

  // The pay group's colour on this screen, as "#RRGGBB": A purple, B orange, C green, any
  // other group brown.
  static std::string gruppenFarbe(const std::string& gruppe);

  // "data" until the entry has been loaded, then the info text.
  std::string kopfText() const;
  bool geladen() const { return _geladen; }
  // The entry as it was loaded; it does not follow the fields.
  const std::string& infoText() const { return _infoText; }

  const std::vector<daten::Gemeinde>& gemeindeListe() const { return _gemeindeListe; }
  const std::vector<daten::Entgelt>& entgelteListe() const { return _entgelteListe; }
  // "B | Hauptgottesdienst ohne Abendmahl"
  std::string entgeltText(std::size_t index) const;
  // 0 until the entry has been loaded.
  std::int64_t gemeindeNr() const { return _formular.gemeindeNr().value_or(0); }
  std::int64_t entgeltNr() const { return _formular.entgeltNr().value_or(0); }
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
  const std::optional<std::string>& dienstBeginnValidator() const {
    return _formular.dienstBeginnValidator();
  }
  const std::optional<std::string>& dienstEndeValidator() const {
    return _formular.dienstEndeValidator();
  }
  const std::optional<std::string>& kmValidator() const { return _formular.kmValidator(); }

  // The kilometres follow the employer until typed (setKmText); the end follows the begin by
  // the item's hours until set by hand.
  void waehleGemeinde(std::int64_t nr);
  void waehleEntgelt(std::int64_t nr);
  void setDienstBeginn(std::optional<std::int64_t> millis);
  void setDienstEnde(std::optional<std::int64_t> millis);
  void setKmText(std::string text);
  void setBemerkungText(std::string text);
  // Loads the entry this screen was opened for and puts it into the fields.
  void diensteListe();
  // Builds the info text from the loaded entry.
  void updateDienstInfo();

  // "Änderungen zurücksetzen": every field back to the loaded entry; nothing is written.
  void zuruecksetzen();
  // "Änderungen speichern": writes the fields and closes the screen.
  void speichern();
  // "Als neuen Dienst übernehmen": closes without writing and hands the stored entry on to
  // the main screen, which fills its form with it.
  void alsNeuenDienstUebernehmen();

 private:
  void _initDatabase();
  void _updateGemeindeList();
  void _updateEntgelttabelleList();
  void _uebernimmGeladenes();
  // The item, and its hours for an end that follows the begin once it was emptied.
  void _waehleEntgelt(std::int64_t nr);

  ScreenHost& _host;
  AppZustand& _app;
  daten::GemeindeRepository _gemeinden;
  daten::EntgeltRepository _entgelte;
  daten::DienstRepository _dienste;
  const std::int64_t _diensteId;
  bool _geladen = false;
  std::optional<daten::DienstEintrag> _eintrag;
  std::string _infoText;
  std::vector<daten::Gemeinde> _gemeindeListe;
  std::vector<daten::Entgelt> _entgelteListe;
  DienstFormular _formular;
  // Typed into the kilometres since the entry was loaded or reset: they no longer follow the
  // employer.
  bool _kmGetippt = false;
};

}  // namespace orvel
