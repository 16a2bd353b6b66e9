#pragma once

#include <gtkmm.h>

namespace orvel {

// Shows a widget with everything in it, or hides it so that a show_all of its parent leaves it
// hidden.
inline void zeigeWenn(Gtk::Widget& w, bool sichtbar) {
  if (sichtbar) {
    w.set_no_show_all(false);
    w.show_all();
  } else {
    w.hide();
    w.set_no_show_all(true);
  }
}

}  // namespace orvel
