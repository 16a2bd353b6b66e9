#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "daten/entgelt.h"
#include "daten/entgelt_repository.h"
#include "screens/stammdaten/stammdaten_form_state.h"

namespace orvel {

// The text fields of the pay-rate form, in the order in which the screen shows them.
enum class EntgeltFeld { gruppe, artDesDienstes, stundenFaktor, anzahl };

// The pay-rate form ("/add_entgelttabelle", "/edit_entgelttabelle"): adds a pay-rate item or
// edits the one named by the route's argument. The group is kept in upper case; the hour factor is
// converted before the checks. Its reset texts stay empty, as with the employer form.
class EntgeltTabelleAddSeiteState : public StammdatenFormState {
 public:
  static constexpr const char* kTitelHinzufuegen = "Entgelt/Vergütung hinzufügen";
  static constexpr const char* kTitelBearbeiten = "Entgelt/Vergütung bearbeiten";

  static constexpr std::array<FeldBeschreibung, static_cast<std::size_t>(EntgeltFeld::anzahl)>
      kFelder{{
          {"Gruppe", 1, nullptr, 1},
          {"Organistendienst/Chorproben", 128, nullptr, 1},
          {"Stundenfaktor", 0, "#,## Std.", 1},
      }};
  // The single pattern of the factor field's pattern input formatter.
  static constexpr const char* kFaktorMuster = "#,##";
  // What an empty factor becomes when saving.
  static constexpr const char* kStandardFaktor = "1.5";

  static constexpr const char* kFehlerGruppe = "Gruppenbezeichnung eingeben, z.B.: A";
  static constexpr const char* kFehlerArt = "Beschreibung z.B.: Gottesdienst mit Taufe";

  EntgeltTabelleAddSeiteState(ScreenHost& host, daten::Database& database,
                              std::optional<std::int64_t> entgeltId = std::nullopt);

  static const FeldBeschreibung& beschreibung(EntgeltFeld feld) { return kFelder.at(_nr(feld)); }
  const std::string& text(EntgeltFeld feld) const { return _text(_nr(feld)); }
  // The view hands over every change of a field's text; the group goes through
  // setGruppeText.
  void setText(EntgeltFeld feld, std::string text);
  const std::optional<std::string>& fehler(EntgeltFeld feld) const { return _fehler(_nr(feld)); }

  // Stores the group in upper case and gives it back; the view shows it with the cursor at
  // its end.
  const std::string& setGruppeText(const std::string& text);

 private:
  static constexpr std::size_t _nr(EntgeltFeld feld) { return static_cast<std::size_t>(feld); }

  std::optional<std::string> _laden(std::int64_t id) override;
  void _vorDemPruefen() override;
  bool _pruefen() override;
  void _nachDemPruefen() override;
  void _einfuegen() override { _repository.einfuegen(_alsEntgelt()); }
  int _aendern(std::int64_t) override { return _repository.aendern(_alsEntgelt()); }
  void _faktorUmwandeln();
  daten::Entgelt _alsEntgelt() const;

  daten::EntgeltRepository _repository;
};

}  // namespace orvel
