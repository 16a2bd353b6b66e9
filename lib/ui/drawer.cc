#include "drawer.h"

#include "theme.h"
#include "widgets/scharfes_bild.h"

namespace orvel {

Drawer::Drawer(Gtk::Widget& content) {
  add(content);
  _barrier.get_style_context()->add_class("orvel-barrier");
  _barrier.signal_button_press_event().connect([this](GdkEventButton*) {
    closeOpen();
    if (onClosedByUser) onClosedByUser();
    return true;
  });
  _barrier.set_no_show_all(true);
  add_overlay(_barrier);
  for (Side s : {Side::Left, Side::Right}) {
    Panel& l = _panel(s);
    l.revealer.set_transition_type(s == Side::Left ? Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT
                                                   : Gtk::REVEALER_TRANSITION_TYPE_SLIDE_LEFT);
    l.revealer.set_transition_duration(180);
    l.revealer.set_halign(s == Side::Left ? Gtk::ALIGN_START : Gtk::ALIGN_END);
    l.revealer.set_valign(Gtk::ALIGN_FILL);
    l.box.set_size_request(304, -1);
    l.box.get_style_context()->add_class("orvel-drawer");
    l.box.get_accessible()->set_role(Atk::ROLE_PANEL);
    l.revealer.add(l.box);
    l.revealer.set_reveal_child(false);
    add_overlay(l.revealer);
    l.revealer.set_no_show_all(true);
  }
  property_scale_factor().signal_changed().connect(sigc::mem_fun(*this, &Drawer::_reloadPictures));
  // The desktop may switch between light and dark while the drawer is built.
  signal_style_updated().connect(sigc::mem_fun(*this, &Drawer::_reloadPictures));
}

void Drawer::_reloadPictures() {
  for (Side s : {Side::Left, Side::Right}) {
    Panel& l = _panel(s);
    if (l.headerPicture) {
      if (auto picture = rundesBild(l.header.picture, l.header.pictureSize, get_scale_factor())) {
        l.headerPicture->set(picture);
      }
    }
    for (std::size_t i = 0; i < l.icons.size(); ++i) _setIcon(l, static_cast<int>(i));
  }
}

void Drawer::setPanel(Side side, const Header& header, const std::vector<Item>& items,
                      const std::string& footer, std::function<void(int)> chosen) {
  Panel& l = _panel(side);
  l.items = items;
  l.chosen = std::move(chosen);
  l.header = header;
  l.footer = footer;
  l.box.get_accessible()->set_name(side == Side::Left ? "Navigation" : "Export");
}

void Drawer::_build(Side side) {
  Panel& l = _panel(side);
  if (l.built) return;
  l.built = true;
  const Header& header = l.header;
  const std::vector<Item>& items = l.items;
  const std::string& footer = l.footer;

  auto* headerBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  headerBox->get_style_context()->add_class("orvel-drawer-kopf");
  headerBox->set_border_width(16);
  l.headerPicture = nullptr;
  if (!header.picture.empty()) {
    if (auto picture = rundesBild(header.picture, header.pictureSize, get_scale_factor())) {
      auto* image = Gtk::make_managed<Gtk::Image>();
      image->set(picture);
      image->set_halign(side == Side::Left ? Gtk::ALIGN_START : Gtk::ALIGN_END);
      headerBox->pack_start(*image, Gtk::PACK_SHRINK);
      l.headerPicture = image;
    }
  }
  auto* name = Gtk::make_managed<Gtk::Label>(header.name);
  name->set_xalign(0);
  name->get_style_context()->add_class("orvel-drawer-name");
  auto* mail = Gtk::make_managed<Gtk::Label>(header.mail);
  mail->set_xalign(0);
  headerBox->pack_start(*name, Gtk::PACK_SHRINK);
  headerBox->pack_start(*mail, Gtk::PACK_SHRINK);
  l.box.pack_start(*headerBox, Gtk::PACK_SHRINK);

  l.list.set_selection_mode(Gtk::SELECTION_NONE);
  l.list.set_activate_on_single_click(true);
  l.icons.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& e = items[i];
    if (e.dividerBefore) {
      auto* sep = Gtk::make_managed<Gtk::ListBoxRow>();
      sep->add(*Gtk::make_managed<Gtk::Separator>());
      sep->set_selectable(false);
      sep->set_activatable(false);
      sep->set_can_focus(false);
      l.list.append(*sep);
    }
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    auto* rowBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    rowBox->set_border_width(10);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    l.icons.push_back(icon);
    auto* text = Gtk::make_managed<Gtk::Label>(e.text);
    text->set_xalign(0);
    rowBox->pack_start(*icon, Gtk::PACK_SHRINK);
    rowBox->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    row->add(*rowBox);
    row->set_sensitive(e.enabled);
    row->set_activatable(e.enabled);
    row->get_accessible()->set_name(e.text);
    row->set_data("orvel-index", reinterpret_cast<void*>(i + 1));
    l.list.append(*row);
  }
  l.list.signal_row_activated().connect([this, side](Gtk::ListBoxRow* row) {
    const auto index = reinterpret_cast<std::size_t>(row->get_data("orvel-index"));
    Panel& panel = _panel(side);
    if (index == 0 || !panel.items[index - 1].enabled) return;
    if (panel.chosen) panel.chosen(static_cast<int>(index - 1));
  });
  // On a low window the list scrolls between the header and the footer, so that its last
  // entry can always be reached.
  auto* rollen = Gtk::make_managed<Gtk::ScrolledWindow>();
  rollen->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // A scroll bar that stays visible while rows lie below the edge: an overlay bar shows only
  // under the pointer, and a row cut at the edge alone does not say that more follow.
  rollen->set_overlay_scrolling(false);
  rollen->add(l.list);
  l.list.set_focus_vadjustment(rollen->get_vadjustment());
  l.box.pack_start(*rollen, Gtk::PACK_EXPAND_WIDGET);
  if (!footer.empty()) {
    auto* footerText = Gtk::make_managed<Gtk::Label>(footer);
    footerText->set_margin_start(12);
    footerText->set_margin_bottom(12);
    footerText->set_margin_top(12);
    footerText->set_xalign(0);
    footerText->get_style_context()->add_class("dim-label");
    l.box.pack_end(*footerText, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < items.size(); ++i) _setIcon(l, static_cast<int>(i));
  l.box.show_all();
}

void Drawer::_setIcon(Panel& l, int index) {
  const Item& e = l.items[static_cast<std::size_t>(index)];
  Gtk::Image* image = l.icons[static_cast<std::size_t>(index)];
  const bool lit = index == l.highlighted && !e.highlightedIcon.empty();
  const std::string& name = lit ? e.highlightedIcon : e.icon;
  if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
    if (auto picture = scharfesBild(name, 24, 24, true, get_scale_factor())) {
      // A dark picture would vanish in the dark drawer; there it takes the colour in which the
      // theme draws the symbolic icons beside it.
      if (dunklesThema(*image)) {
        picture =
            eingefaerbt(picture, image->get_style_context()->get_color(image->get_state_flags()));
      }
      image->set(picture);
    } else {
      image->set_from_icon_name("image-missing", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    }
  } else {
    image->set_from_icon_name(name, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  }
  auto row = image->get_ancestor(GTK_TYPE_LIST_BOX_ROW);
  if (row) {
    auto ctx = row->get_style_context();
    if (index == l.highlighted) {
      ctx->add_class("orvel-hervorgehoben");
    } else {
      ctx->remove_class("orvel-hervorgehoben");
    }
  }
}

void Drawer::highlight(Side side, int index) {
  Panel& l = _panel(side);
  const int previous = l.highlighted;
  l.highlighted = index;
  if (previous >= 0 && previous < static_cast<int>(l.icons.size())) _setIcon(l, previous);
  if (index >= 0 && index < static_cast<int>(l.icons.size())) _setIcon(l, index);
}

void Drawer::_returnFocus() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  const bool inDrawer =
      focus && (focus->is_ancestor(_left.revealer) || focus->is_ancestor(_right.revealer));
  if (focus && !inDrawer) {
    _focusBefore.vergiss();
    return;
  }
  if (!_focusBefore.gibZurueck()) {
    if (Gtk::Widget* content = get_child()) content->child_focus(Gtk::DIR_TAB_FORWARD);
  }
}

void Drawer::open(Side side) {
  _build(side);
  Panel& l = _panel(side);
  // The other drawer's list is no place to come back to.
  _focusBefore.merke(*this, &_panel(side == Side::Left ? Side::Right : Side::Left).revealer);
  l.revealer.set_no_show_all(false);
  l.revealer.show_all();
  l.revealer.set_reveal_child(true);
  _updateBarrier();
  // Keyboard users land in the list, once it is on screen.
  if (auto* first = l.list.get_row_at_index(0)) fokusSobaldGezeigt(*first);
}

void Drawer::close(Side side) {
  Panel& l = _panel(side);
  // While the drawer still holds the focus, hiding it would leave the window without one.
  if (!isOpen(side == Side::Left ? Side::Right : Side::Left)) _returnFocus();
  l.revealer.set_reveal_child(false);
  l.revealer.hide();
  _updateBarrier();
}

bool Drawer::isOpen(Side side) const { return _panel(side).revealer.get_reveal_child(); }

bool Drawer::closeOpen() {
  bool any = false;
  for (Side s : {Side::Left, Side::Right}) {
    if (isOpen(s)) {
      close(s);
      any = true;
    }
  }
  return any;
}

void Drawer::_updateBarrier() {
  if (isOpen(Side::Left) || isOpen(Side::Right)) {
    _barrier.set_no_show_all(false);
    _barrier.show();
  } else {
    _barrier.hide();
  }
}

}  // namespace orvel
