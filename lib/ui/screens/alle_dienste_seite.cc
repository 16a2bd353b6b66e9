#include "screens/alle_dienste_seite.h"

namespace orvel {

AlleDiensteSeite::AlleDiensteSeite(UiHost& host, const std::string&) : _host(host) {
  setTitle("Orvel - Dienste");
  _appBar.get_style_context()->add_class("orvel-appbar");
  _titel.set_text(title());
  _titel.get_style_context()->add_class("orvel-appbar-title");
  _appBar.pack_start(_titel, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_appBar, Gtk::PACK_SHRINK);
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_body);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace orvel
