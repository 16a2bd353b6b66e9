#pragma once

#include <gtkmm.h>

#include <string>

namespace orvel {

// The label text with GTK's mnemonic mark before the first `buchstabe`; underscores that are
// part of the text itself stay visible. Without that letter the text gets no mnemonic.
std::string mitKuerzel(const std::string& text, gunichar buchstabe);

// Shows `text` on the button exactly as given, Alt+`buchstabe` pressing it. Safe to call on
// every redraw: an unchanged label is not set again.
void setzeBeschriftung(Gtk::Button& knopf, const std::string& text, gunichar buchstabe);

}  // namespace orvel
