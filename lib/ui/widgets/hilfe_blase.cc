/*
 * An icon button that owns a popover and fills it either with styled paragraphs or with a widget
 * from the caller. Both constructors run _baue() first, which puts the content box into the
 * popover and connects the signals. oeffnen() ties the popover to the button and pops it up; once
 * it has closed, an idle callback runs _loese() to untie it again.
 */
#include "widgets/hilfe_blase.h"

#include "theme.h"
#include "util/farb_kontrast.h"
#include "widgets/widget_stil.h"

namespace orvel {

HilfeBlase::HilfeBlase(const std::string& name, const std::vector<HilfeAbsatz>& absaetze,
                       Gtk::PositionType seite) {
  _baue(name, seite);
  // Kept so that oeffnen() can build the markup again with a heading colour that suits the theme
  // of that moment.
  _absaetze = absaetze;
  _text.set_markup(markup(absaetze));
  _text.set_xalign(0);
  _text.set_line_wrap(true);
  _text.set_max_width_chars(60);
  _inhalt.pack_start(_text, Gtk::PACK_SHRINK);
}

// _absaetze stays empty here, which tells oeffnen() that there is no markup to rebuild.
HilfeBlase::HilfeBlase(const std::string& name, Gtk::Widget& inhalt, Gtk::PositionType seite) {
  _baue(name, seite);
  _inhalt.pack_start(inhalt, Gtk::PACK_SHRINK);
}

void HilfeBlase::_baue(const std::string& name, Gtk::PositionType seite) {
  installiereWidgetStil();
  set_image_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_BUTTON);
  set_relief(Gtk::RELIEF_NONE);
  set_valign(Gtk::ALIGN_CENTER);
  set_tooltip_text(name);
  get_accessible()->set_name(name);
  signal_clicked().connect([this] { oeffnen(); });

  _inhalt.get_style_context()->add_class("orvel-blase");
  _blase.add(_inhalt);
  _blase.set_position(seite);
  _blase.set_modal(true);
  _blase.signal_closed().connect([this] {
    // Later: the key or click that closed it is still on its way through the bubble.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &HilfeBlase::_loese));
  });
}

void HilfeBlase::_loese() {
  // The bubble may have been opened again before this idle call ran; it must then stay tied to the
  // button.
  if (!_blase.get_visible()) gtk_popover_set_relative_to(_blase.gobj(), nullptr);
}

void HilfeBlase::oeffnen() {
  if (!_absaetze.empty()) {
    // The green of the heading as the current theme can show it.
    const Gdk::RGBA farbe = lesbareFarbe(Gdk::RGBA(kUeberschriftFarbe), dunklesThema(*this));
    _text.set_markup(
        markup(_absaetze, alsHex({farbe.get_red(), farbe.get_green(), farbe.get_blue()})));
  }
  _inhalt.show_all();
  // Needed on every opening, because _loese() removes the tie after each close.
  _blase.set_relative_to(*this);
  _blase.popup();
}

void HilfeBlase::schliessen() { _blase.popdown(); }

std::string HilfeBlase::markup(const std::vector<HilfeAbsatz>& absaetze,
                               const std::string& ueberschriftFarbe) {
  std::string out;
  for (const auto& absatz : absaetze) {
    // Escaped before the spans go around it, so that "<" or "&" in a paragraph shows as typed
    // instead of breaking the markup.
    const std::string text = Glib::Markup::escape_text(absatz.text);
    switch (absatz.stil) {
      case AbsatzStil::ueberschrift:
        out += "<span foreground=\"" + ueberschriftFarbe + "\" size=\"large\" weight=\"500\">" +
               text + "</span>";
        break;
      case AbsatzStil::monospace:
        out += "<span font_family=\"RobotoMono\" size=\"small\">" + text + "</span>";
        break;
      case AbsatzStil::text:
        out += text;
        break;
    }
  }
  return out;
}

}  // namespace orvel
