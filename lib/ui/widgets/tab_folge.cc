#include "widgets/tab_folge.h"

#include <algorithm>
#include <utility>

namespace orvel {

void setzeTabFolge(Gtk::Container& behaelter, std::vector<Gtk::Widget*> folge) {
  behaelter.signal_focus().connect(
      [&behaelter, folge = std::move(folge)](Gtk::DirectionType richtung) {
        if (richtung != Gtk::DIR_TAB_FORWARD && richtung != Gtk::DIR_TAB_BACKWARD) return false;
        std::vector<Gtk::Widget*> liste = folge;
        if (richtung == Gtk::DIR_TAB_BACKWARD) std::reverse(liste.begin(), liste.end());
        std::size_t i = 0;
        if (Gtk::Widget* jetzt = behaelter.get_focus_child()) {
          const auto it = std::find(liste.begin(), liste.end(), jetzt);
          // A child outside the list: the toolkit's own order.
          if (it == liste.end()) return false;
          i = static_cast<std::size_t>(it - liste.begin());
        }
        for (; i < liste.size(); ++i) {
          Gtk::Widget* w = liste[i];
          if (w->is_visible() && w->is_sensitive() && w->child_focus(richtung)) return true;
        }
        // Passed the last one: the focus moves on outside, without the default order having
        // another go inside.
        g_signal_stop_emission_by_name(behaelter.gobj(), "focus");
        return false;
      },
      false);
}

}  // namespace orvel
