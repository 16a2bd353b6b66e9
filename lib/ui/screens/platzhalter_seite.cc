/*
 * Shows the route's title and one fixed sentence; it keeps no state and leaves `host` unused.
 */
#include "screens/platzhalter_seite.h"

namespace orvel {

PlatzhalterSeite::PlatzhalterSeite(UiHost&, const std::string& title) {
  setTitle(title);
  _text.set_text("Diese Seite ist noch in Arbeit.");
  _text.get_style_context()->add_class("orvel-platzhalter");
  _text.set_margin_top(40);
  pack_start(_text, Gtk::PACK_SHRINK);
}

}  // namespace orvel
