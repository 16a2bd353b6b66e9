#pragma once

#include <string>

#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "screens/stammdaten/stammdaten_form_seite.h"
#include "widgets/auswahl_liste.h"

namespace orvel {

// The employer form: the shared fields, with the date mask on "Tätig seit", and the choice of
// the parish's church year after "Tätig als" and whether it pays the way back after its
// kilometre money.
class DienstgeberAddSeite : public StammdatenFormSeite {
 public:
  DienstgeberAddSeite(UiHost& host, const std::string& titel);

 private:
  std::string _feldText(std::size_t index) const override;
  void _setFeldText(std::size_t index, std::string text) override;
  std::optional<std::string> _feldFehler(std::size_t index) const override;
  void _redrawZusatz() override;

  DienstgeberAddSeiteState _state;
  AuswahlListe _kirchenjahr{DienstgeberAddSeiteState::kKirchenjahrLabel};
  Gtk::CheckButton _nichtMehrTaetig{DienstgeberAddSeiteState::kNichtMehrTaetigText};
  Gtk::CheckButton _hinUndZurueck{DienstgeberAddSeiteState::kHinUndZurueckText};
};

}  // namespace orvel
