#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daten/dienst.h"
#include "daten/entgelt.h"
#include "daten/gemeinde.h"
#include "screens/dienst_serie.h"

namespace orvel {

// The fields a service is captured or changed with, alike on the main screen and the edit
// screen: employer, pay-rate item, begin, end, kilometres and remark; their check before a
// save, and the row a save writes. The screen that holds it redraws after each change.
class DienstFormular {
 public:
  std::optional<std::int64_t> gemeindeNr() const { return _gemeindeNr; }
  std::optional<std::int64_t> entgeltNr() const { return _entgeltNr; }
  // Milliseconds since the epoch; none while the field is empty.
  std::optional<std::int64_t> dienstBeginn() const { return _dienstBeginn; }
  std::optional<std::int64_t> dienstEnde() const { return _dienstEnde; }
  // "14. März 2024 09:30", empty while the field is empty.
  std::string dienstBeginnText() const;
  std::string dienstEndeText() const;
  // The name of the begin's Sunday or feast in the church year of the chosen employer, one of
  // `gemeinden` ("1. Advent", "Christvesper"); empty while begin or employer is not chosen, on a
  // weekday that is no feast, and for an employer that keeps no church year.
  std::string kirchenjahrText(const std::vector<daten::Gemeinde>& gemeinden) const;
  const std::string& kmText() const { return _kmText; }
  const std::string& bemerkungText() const { return _bemerkungText; }
  // Set by pruefen, cleared by validatorenLoeschen.
  const std::optional<std::string>& dienstBeginnValidator() const { return _beginnValidator; }
  const std::optional<std::string>& dienstEndeValidator() const { return _endeValidator; }
  const std::optional<std::string>& kmValidator() const { return _kmValidator; }

  void waehleGemeinde(std::optional<std::int64_t> nr) { _gemeindeNr = nr; }
  void waehleEntgelt(std::optional<std::int64_t> nr) { _entgeltNr = nr; }
  // The end follows the begin by the item's hours (its hour factor) until it is set by hand:
  // an end set here, emptied too, stays, and a begin or an item set then no longer moves it;
  // only the very end the begin gives keeps following.
  void setDienstBeginn(std::optional<std::int64_t> millis);
  void setDienstEnde(std::optional<std::int64_t> millis);
  // The chosen item's hours; none or 0 give no end to follow.
  void setStundenVorgabe(std::optional<double> stunden);
  bool endeFolgtBeginn() const { return !_endeVonHand; }
  // Begin and end empty, and the end follows the begin again: a reset.
  void zeitenLeeren();
  void setKmText(std::string text) { _kmText = std::move(text); }
  void setBemerkungText(std::string text) { _bemerkungText = std::move(text); }

  // Begin and end must be set; each missing one gets its message, and an end before the
  // begin gets kDienstendeVorBeginn. Kilometres that are no number get Kilometer::kKeineZahl
  // (empty is none). True when both are set and in order and the kilometres can be read.
  bool pruefen();
  // Whether times end before they begin: such a service is never saved, from no screen.
  static bool endeVorBeginn(const DienstTermin& termin) { return termin.bis < termin.von; }
  void validatorenLoeschen();

  // The form's own times; only after pruefen said yes.
  DienstTermin termin() const { return {*_dienstBeginn, *_dienstEnde}; }
  // The row a save writes for these times (the form's own, or one of a series): employer,
  // item, times and their difference, kilometres and remark. User and id are the caller's.
  daten::Dienst dienst(const DienstTermin& termin) const;

  // "B | Hauptgottesdienst ohne Abendmahl"
  static std::string entgeltText(const daten::Entgelt& entgelt);

 private:
  std::optional<std::int64_t> _abgeleitetesEnde() const;
  void _endeNachfuehren();

  std::optional<std::int64_t> _gemeindeNr;
  std::optional<std::int64_t> _entgeltNr;
  std::optional<std::int64_t> _dienstBeginn;
  std::optional<std::int64_t> _dienstEnde;
  std::optional<double> _stundenVorgabe;
  bool _endeVonHand = false;
  std::string _kmText;
  std::string _bemerkungText;
  std::optional<std::string> _beginnValidator;
  std::optional<std::string> _endeValidator;
  std::optional<std::string> _kmValidator;
};

}  // namespace orvel
