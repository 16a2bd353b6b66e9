#pragma once

#include "screen.h"
#include "screens/ueber_mich_state.h"
#include "ui_host.h"

namespace orvel {

// The about page: an about box that fills the route, with the prepared feedback mail.
class UeberMichSeite : public Screen {
 public:
  UeberMichSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _zeigeLizenzen();
  void _passeIconAn(int fensterBreite);

  UiHost& _host;
  UeberMichState _state;
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _box{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Image _icon;
  Gtk::Label _name, _version, _rechte, _beschreibung, _entwickelt;
  Gtk::Label _mail;
  Gtk::Box _knoepfe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button _lizenzen{"_Lizenzen", true};
  Gtk::Button _schliessen{"_Schließen", true};
  Gtk::Label _lizenzText;
  int _iconSeite = 0;
};

}  // namespace orvel
