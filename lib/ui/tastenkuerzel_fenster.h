#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

namespace orvel {

// Every keyboard shortcut of the program, as the window behind Ctrl+? lists it. Keys that only
// press a button by its underlined letter (Alt+letter) are not listed: the labels show them.
struct Tastenkuerzel {
  const char* gruppe;
  const char* titel;
  const char* tasten;  // GTK accelerators, alternatives separated by a blank
};

const std::vector<Tastenkuerzel>& alleTastenkuerzel();

// The desktop's shortcuts window with alleTastenkuerzel(), one group per place in the program.
std::unique_ptr<Gtk::ShortcutsWindow> baueTastenkuerzelFenster();

}  // namespace orvel
