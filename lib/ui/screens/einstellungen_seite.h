#pragma once

#include <array>
#include <memory>
#include <vector>

#include "screen.h"
#include "screens/abgleich_abschnitt.h"
#include "screens/einstellungen_seite_state.h"
#include "ui_host.h"

namespace orvel {

// The settings page: automatic backups and their folder, the list of backups with a restore for
// each, and the theme.
class EinstellungenSeite : public Screen {
 public:
  EinstellungenSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _redraw();
  void _baueListe();
  static Gtk::Label& _ueberschrift(Gtk::Label& label, const char* text);

  UiHost& _host;
  EinstellungenSeiteState _state;
  bool _zeichnet = false;

  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label _sicherungTitel, _listeTitel, _darstellungTitel;
  Gtk::Box _automatischZeile{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label _automatischText{EinstellungenSeiteState::kAutomatisch};
  Gtk::Switch _automatisch;
  Gtk::Box _ordnerZeile{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label _ordnerText{EinstellungenSeiteState::kOrdnerLabel};
  Gtk::Label _ordner;
  Gtk::Button _ordnerWaehlen{EinstellungenSeiteState::kOrdnerWaehlen};
  Gtk::Label _aufbewahrung{EinstellungenSeiteState::kAufbewahrung};
  Gtk::ListBox _liste;
  Gtk::Label _keine{EinstellungenSeiteState::kKeineSicherung};
  Gtk::Box _themaZeile{Gtk::ORIENTATION_HORIZONTAL, 18};
  Gtk::RadioButton _hell{EinstellungenSeiteState::kHell};
  Gtk::RadioButton _dunkel{EinstellungenSeiteState::kDunkel};
  Gtk::RadioButton _system{EinstellungenSeiteState::kWieDasSystem};
  std::vector<std::string> _gezeigtePfade;
  Gtk::Label _freibetragTitel;
  Gtk::Label _freibetragErklaerung{EinstellungenSeiteState::kFreibetragErklaerung};
  Gtk::Box _freibetragZeile{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label _freibetragJahrText{EinstellungenSeiteState::kFreibetragJahr};
  Gtk::ComboBoxText _freibetragJahr;
  Gtk::Label _freibetragBetragText{EinstellungenSeiteState::kFreibetragBetrag};
  Gtk::Entry _freibetragBetrag;
  Gtk::Button _freibetragUebernehmen{EinstellungenSeiteState::kFreibetragUebernehmen};
  Gtk::Label _kirchenjahrTitel;
  Gtk::Label _kirchenjahrErklaerung{EinstellungenSeiteState::kKirchenjahrErklaerung};
  Gtk::Box _kirchenjahrZeile{Gtk::ORIENTATION_HORIZONTAL, 18};
  // In the order of kirchenjahr::kJedeTradition.
  std::array<Gtk::RadioButton, 3> _kirchenjahr;
  AbgleichAbschnitt _abgleich;
};

}  // namespace orvel
