#pragma once

#include <string>

#include "screens/entgelttabelle/entgelt_tabelle_add_seite_state.h"
#include "screens/stammdaten/stammdaten_form_seite.h"

namespace orvel {

// The pay-rate form: the group kept in upper case, the hour factor shaped as "#,##".
class EntgeltTabelleAddSeite : public StammdatenFormSeite {
 public:
  EntgeltTabelleAddSeite(UiHost& host, const std::string& titel);

 private:
  std::string _feldText(std::size_t index) const override;
  void _setFeldText(std::size_t index, std::string text) override;
  std::optional<std::string> _feldFehler(std::size_t index) const override;

  EntgeltTabelleAddSeiteState _state;
};

}  // namespace orvel
