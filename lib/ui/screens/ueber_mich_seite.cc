#include "screens/ueber_mich_seite.h"

#include "assets.h"
#include "dialoge/dialog_layer.h"
#include "navigator.h"
#include "widgets/link_text.h"
#include "widgets/scharfes_bild.h"

namespace orvel {

namespace {
constexpr const char* kLizenzen =
    "Orvel Dienst verwendet diese Bibliotheken:\n\n"
    "GTK 3, gtkmm, GLib, Pango, cairo — GNU LGPL 2.1 oder neuer\n"
    "SQLite — gemeinfrei (Public Domain)\n"
    "libxlsxwriter — BSD-2-Clause\n"
    "libharu — zlib/libpng-Lizenz\n"
    "ICU — Unicode-Lizenz (ICU License)\n"
    "fontconfig — MIT-Lizenz\n"
    "Schrift Source Sans Pro — SIL Open Font License 1.1\n"
    "Schriften Lobster Two, Comfortaa, DejaVu — SIL OFL 1.1 bzw. freie Lizenz";
}  // namespace

UeberMichSeite::UeberMichSeite(UiHost& host, const std::string& title) : _host(host), _state(host) {
  setTitle(title.empty() ? std::string("Über ") + UeberMichState::kAppName : title);
  _box.set_halign(Gtk::ALIGN_CENTER);
  _box.set_margin_top(24);
  _box.set_margin_bottom(24);

  _name.set_markup("<span size='x-large' weight='bold'>" +
                   Glib::Markup::escape_text(UeberMichState::kAppName) + "</span>");
  _version.set_text(UeberMichState::kVersion);
  _rechte.set_text(UeberMichState::kRechteHinweis);
  _rechte.get_style_context()->add_class("dim-label");
  _beschreibung.set_text(UeberMichState::kBeschreibung);
  _beschreibung.set_line_wrap(true);
  _beschreibung.set_max_width_chars(70);
  _beschreibung.set_justify(Gtk::JUSTIFY_CENTER);
  _beschreibung.set_margin_top(8);
  _beschreibung.set_margin_bottom(8);
  _entwickelt.set_markup("<span size='15pt' weight='bold'>" +
                         Glib::Markup::escape_text(UeberMichState::kEntwickeltVon) + "</span>");
  _entwickelt.set_justify(Gtk::JUSTIFY_CENTER);
  const std::string adresse = UeberMichState::mailLinkText();
  _mail.set_markup("<a href=\"mailto:" + Glib::Markup::escape_text(adresse) + "\">" +
                   Glib::Markup::escape_text(adresse) + "</a>");
  _mail.set_tooltip_text(UeberMichState::kMailTooltip);
  _mail.get_accessible()->set_name(adresse);
  LinkText::benenneLinks(_mail);
  // The link opens the prepared feedback mail, not a bare address.
  _mail.signal_activate_link().connect(
      [this](const Glib::ustring&) {
        _state.launchEmail();
        return true;
      },
      false);

  _lizenzText.set_text(kLizenzen);
  _lizenzText.set_xalign(0);
  _lizenzen.signal_clicked().connect([this] { _zeigeLizenzen(); });
  _schliessen.signal_clicked().connect([this] { _host.pop(); });
  _knoepfe.set_halign(Gtk::ALIGN_CENTER);
  _knoepfe.set_margin_top(16);
  _knoepfe.pack_start(_lizenzen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_schliessen, Gtk::PACK_SHRINK);

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_icon, &_name, &_version, &_rechte, &_beschreibung, &_entwickelt, &_mail, &_knoepfe}) {
    _box.pack_start(*w, Gtk::PACK_SHRINK);
  }
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_box);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  _passeIconAn(1280);
  property_scale_factor().signal_changed().connect([this] {
    // Same size in points, more pixels: load the picture again.
    _iconSeite = 0;
    int w = 1280, h = 0;
    if (auto* fenster = dynamic_cast<Gtk::Window*>(get_toplevel())) fenster->get_size(w, h);
    _passeIconAn(w);
  });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (auto* fenster = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      int w = 0, h = 0;
      fenster->get_size(w, h);
      _passeIconAn(w);
    }
  });
}

void UeberMichSeite::_passeIconAn(int fensterBreite) {
  const int seite = static_cast<int>(UeberMichState::iconSide(fensterBreite));
  if (seite == _iconSeite || seite <= 0) return;
  _iconSeite = seite;
  if (auto bild = scharfesBild(assetPfad("bilder/avatar.jpg").string(), seite, seite, false,
                               get_scale_factor())) {
    _icon.set(bild);
  } else {
    _icon.set_from_icon_name("image-missing", Gtk::ICON_SIZE_DIALOG);
  }
}

void UeberMichSeite::_zeigeLizenzen() {
  // The licence list appears as a pop-up card over the page; Escape or a click beside it
  // closes it.
  _host.navigator().dialogs().openWidget(_lizenzText, "Lizenzen");
}

void UeberMichSeite::onShown() { _schliessen.grab_focus(); }

}  // namespace orvel
