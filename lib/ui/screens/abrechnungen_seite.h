#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screen.h"
#include "screens/abrechnungen_seite_state.h"
#include "ui_host.h"

namespace orvel {

// "Abrechnungen": what is open per employer above, then one card per record with its state
// and its actions. Everything it shows and does is its state's.
class AbrechnungenSeite : public Screen {
 public:
  AbrechnungenSeite(UiHost& host, const std::string& title);
  ~AbrechnungenSeite() override;
  void onShown() override;

 private:
  void _redraw();
  std::unique_ptr<Gtk::Widget> _karte(std::size_t index);

  UiHost& _host;
  AbrechnungenSeiteState _state;
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label _offenTitel;
  Gtk::Grid _offen;
  Gtk::Label _leer;
  Gtk::Box _tagZeile{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label _tagLabel;
  Gtk::Entry _tag;
  sigc::connection _neuAufbau;
  Gtk::Box _liste{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<std::unique_ptr<Gtk::Widget>> _widgets;
};

}  // namespace orvel
