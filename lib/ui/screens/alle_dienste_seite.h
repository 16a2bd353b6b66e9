#pragma once

#include "screen.h"
#include "ui_host.h"

namespace orvel {

// The home screen: capture of services. Draws its own app bar.
class AlleDiensteSeite : public Screen {
 public:
  AlleDiensteSeite(UiHost& host, const std::string& title);
  bool hasOwnAppBar() const override { return true; }

 private:
  UiHost& _host;
  Gtk::Box _appBar{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label _titel;
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _body{Gtk::ORIENTATION_VERTICAL, 12};
};

}  // namespace orvel
