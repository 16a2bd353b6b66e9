#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "daten/gemeinde.h"
#include "daten/gemeinde_repository.h"
#include "kirchenjahr/kirchenjahr.h"
#include "screens/stammdaten/stammdaten_form_state.h"

namespace orvel {

// The text fields of the employer form, in the order in which the screen shows them.
enum class DienstgeberFeld {
  name,
  strasse,
  ort,
  km,
  kmSatz,
  telefon,
  mobilfunk,
  email,
  taetigseit,
  taetigals,
  vereinbarung,
  bemerkung,
  sonstiges,
  anzahl
};

// The employer form ("/add_gemeinde", "/edit_gemeinde"): adds an employer or edits the one
// named by the route's argument. The screen is drawn once before loading and never again, so its
// reset texts stay empty: "Zurücksetzen" also clears the loaded values of an edited employer.
class DienstgeberAddSeiteState : public StammdatenFormState {
 public:
  static constexpr const char* kTitelHinzufuegen = "Dienstgeber hinzufügen";
  static constexpr const char* kTitelBearbeiten = "Dienstgeber bearbeiten";

  static constexpr std::array<FeldBeschreibung, static_cast<std::size_t>(DienstgeberFeld::anzahl)>
      kFelder{{
          {"Name des Dienstgebers", 128, nullptr, 1},
          {"Straße Hausnummer", 128, nullptr, 1},
          {"PLZ Ort", 128, nullptr, 1},
          {"Entfernungskilometer", 64, nullptr, 1},
          {"Kilometergeld (€ je km)", 16, nullptr, 1},
          {"Festnetznummer", 128, nullptr, 1},
          {"Mobilfunknummer", 128, nullptr, 1},
          {"E-Mail", 128, nullptr, 1},
          {"Tätig seit", 0, "tt.mm.jjjj", 1},
          {"Tätig als", 128, nullptr, 1},
          {"Besondere Vereinbarungen", 0, nullptr, 3},
          {"Bemerkungen", 0, nullptr, 3},
          {"Sonstiges", 0, nullptr, 3},
      }};

  static constexpr const char* kFehlerName = "Gemeindename ist erforderlich";
  static constexpr const char* kNichtMehrTaetigText =
      "Nicht mehr tätig (bei der Erfassung ausgeblendet, in allen Auswertungen enthalten)";
  static constexpr const char* kFehlerTaetigSeit = "Das Datum des Tätigkeitbeginns ist ungültig!";

  static constexpr const char* kKirchenjahrLabel = "Kirchenjahr";
  static constexpr const char* kHinUndZurueckText = "Hin- und Rückfahrt erstatten";

  // "Hin- und Rückfahrt erstatten": on, the typed kilometres are one way and count twice.
  bool hinUndZurueck() const { return _hinUndZurueck; }
  void setHinUndZurueck(bool wert) { _hinUndZurueck = wert; }

  // A new parish starts with the church year `vorgabe` (the settings page's choice).
  DienstgeberAddSeiteState(ScreenHost& host, daten::Database& database,
                           std::optional<std::int64_t> gemeindeId = std::nullopt,
                           kirchenjahr::Tradition vorgabe = kirchenjahr::Tradition::evangelisch);

  static const FeldBeschreibung& beschreibung(DienstgeberFeld feld) {
    return kFelder.at(_nr(feld));
  }
  const std::string& text(DienstgeberFeld feld) const { return _text(_nr(feld)); }
  // The view hands over every change of a field's text.
  void setText(DienstgeberFeld feld, std::string text) { _setText(_nr(feld), std::move(text)); }
  const std::optional<std::string>& fehler(DienstgeberFeld feld) const {
    return _fehler(_nr(feld));
  }
  // "nicht mehr tätig": saved with the employer, by insert and update alike.
  bool nichtMehrTaetig() const { return _nichtMehrTaetig; }
  void setNichtMehrTaetig(bool wert) { _nichtMehrTaetig = wert; }

  // "Kirchenjahr: evangelisch / katholisch / keines"
  kirchenjahr::Tradition tradition() const { return _tradition; }
  void waehleTradition(kirchenjahr::Tradition tradition);

 private:
  static constexpr std::size_t _nr(DienstgeberFeld feld) { return static_cast<std::size_t>(feld); }

  std::optional<std::string> _laden(std::int64_t id) override;
  bool _pruefen() override;
  void _einfuegen() override { _repository.einfuegen(_alsGemeinde()); }
  int _aendern(std::int64_t) override { return _repository.aendern(_alsGemeinde()); }
  daten::Gemeinde _alsGemeinde() const;
  void _vorDemLaden() override {
    _tradition = _vorgabe;
    _hinUndZurueck = true;
  }
  void _resetStandMerken() override {
    _resetTradition = _tradition;
    _resetHinUndZurueck = _hinUndZurueck;
  }
  void _resetStandHerstellen() override {
    _tradition = _resetTradition;
    _hinUndZurueck = _resetHinUndZurueck;
  }

  daten::GemeindeRepository _repository;
  const kirchenjahr::Tradition _vorgabe;
  kirchenjahr::Tradition _tradition;
  kirchenjahr::Tradition _resetTradition;
  bool _nichtMehrTaetig = false;
  bool _hinUndZurueck = true;
  bool _resetHinUndZurueck = true;
};

}  // namespace orvel
