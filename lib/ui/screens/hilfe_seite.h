#pragma once

#include <memory>
#include <vector>

#include "screen.h"
#include "ui_host.h"

namespace orvel {

// The help pages inside the program, for a desktop without a help viewer: the pages' titles
// on the left, the chosen page's text on the right.
class HilfeSeite : public Screen {
 public:
  static constexpr const char* kTitel = "Hilfe";
  static constexpr const char* kFehlt = "Die Hilfeseiten sind nicht installiert.";

  HilfeSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  Gtk::Box _inhalt{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::StackSidebar _seitenliste;
  Gtk::Stack _seiten;
  Gtk::Label _fehlt;
};

}  // namespace orvel
