#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

namespace orvel {

// Hands the file to the desktop's default program for its type. Returns a short German reason
// when that failed, else nothing.
std::optional<std::string> oeffneMitStandardprogramm(Gtk::Window* fenster, const std::string& pfad);

}  // namespace orvel
