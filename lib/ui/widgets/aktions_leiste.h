#pragma once

#include <gtkmm.h>

namespace orvel {

// The bar under a screen's scrolling content that holds its main buttons: it never scrolls
// away, whatever the window's height.
inline void aktionsLeiste(Gtk::Box& leiste) {
  leiste.get_style_context()->add_class("orvel-aktionsleiste");
  leiste.set_vexpand(false);
}

}  // namespace orvel
