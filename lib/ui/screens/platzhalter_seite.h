#pragma once

#include "screen.h"
#include "ui_host.h"

namespace orvel {

// Shown on routes whose screen is not there yet, plainly saying so.
class PlatzhalterSeite : public Screen {
 public:
  PlatzhalterSeite(UiHost& host, const std::string& title);

 private:
  Gtk::Label _text;
};

}  // namespace orvel
