#pragma once

#include <string>

#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "screens/stammdaten/stammdaten_form_seite.h"

namespace orvel {

// The employer form: the shared fields only, with the date mask on "Tätig seit".
class DienstgeberAddSeite : public StammdatenFormSeite {
 public:
  DienstgeberAddSeite(UiHost& host, const std::string& titel);

 private:
  std::string _feldText(std::size_t index) const override;
  void _setFeldText(std::size_t index, std::string text) override;
  std::optional<std::string> _feldFehler(std::size_t index) const override;
  void _redrawZusatz() override;

  DienstgeberAddSeiteState _state;
  Gtk::CheckButton _nichtMehrTaetig{DienstgeberAddSeiteState::kNichtMehrTaetigText};
};

}  // namespace orvel
