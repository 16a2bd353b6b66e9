#pragma once

#include <gtkmm.h>

namespace orvel {

// Installs the app's style sheet once for the whole screen.
void installiereStil();

// A text colour of the program's own (a group colour in a list) as it is drawn in the light
// or the dark theme: darkened or lightened, keeping its hue, until it stands out from the
// theme's background at 4.5 : 1. Colours that do already come back unchanged.
Gdk::RGBA lesbareFarbe(const Gdk::RGBA& farbe, bool dunkel);
// Whether the widget is drawn in a dark theme: its text is lighter than mid grey.
bool dunklesThema(Gtk::Widget& widget);

}  // namespace orvel
