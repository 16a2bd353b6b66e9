#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

#include "screens/abgleich_abschnitt_state.h"

namespace orvel {

// The settings page's section for the exchange with other computers: the folder with its
// chooser, the exchange's notes, and the conflicts with both versions and a button for each.
class AbgleichAbschnitt : public Gtk::Box {
 public:
  AbgleichAbschnitt(ScreenHost& host, AppZustand& app);
  void redraw();

 private:
  void _baueKonflikte();

  AbgleichAbschnittState _state;
  Gtk::Label _titel, _erklaerung, _ordnerText, _ordner, _konflikteTitel, _keine;
  Gtk::Box _ordnerZeile{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _waehlen{AbgleichAbschnittState::kWaehlen};
  Gtk::Button _beenden{AbgleichAbschnittState::kBeenden};
  Gtk::Box _hinweise{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ListBox _liste;
  std::vector<std::string> _gezeigteHinweise;
  std::vector<std::int64_t> _gezeigteKonflikte;
};

}  // namespace orvel
