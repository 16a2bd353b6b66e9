#include "drawer.h"

#include "theme.h"
#include "widgets/scharfes_bild.h"

namespace orvel {

Drawer::Drawer(Gtk::Widget& inhalt) {
  add(inhalt);
  _barriere.get_style_context()->add_class("orvel-barrier");
  _barriere.signal_button_press_event().connect([this](GdkEventButton*) {
    schliesseOffene();
    if (beiSchliessen) beiSchliessen();
    return true;
  });
  _barriere.set_no_show_all(true);
  add_overlay(_barriere);
  for (Seite s : {Seite::Links, Seite::Rechts}) {
    Leiste& l = _leiste(s);
    l.revealer.set_transition_type(s == Seite::Links ? Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT
                                                     : Gtk::REVEALER_TRANSITION_TYPE_SLIDE_LEFT);
    l.revealer.set_transition_duration(180);
    l.revealer.set_halign(s == Seite::Links ? Gtk::ALIGN_START : Gtk::ALIGN_END);
    l.revealer.set_valign(Gtk::ALIGN_FILL);
    l.box.set_size_request(304, -1);
    l.box.get_style_context()->add_class("orvel-drawer");
    l.box.get_accessible()->set_role(Atk::ROLE_PANEL);
    l.revealer.add(l.box);
    l.revealer.set_reveal_child(false);
    add_overlay(l.revealer);
    l.revealer.set_no_show_all(true);
  }
  property_scale_factor().signal_changed().connect(sigc::mem_fun(*this, &Drawer::_bilderNeu));
  // The desktop may switch between light and dark while the drawer is built.
  signal_style_updated().connect(sigc::mem_fun(*this, &Drawer::_bilderNeu));
}

void Drawer::_bilderNeu() {
  for (Seite s : {Seite::Links, Seite::Rechts}) {
    Leiste& l = _leiste(s);
    if (l.kopfBild) {
      if (auto bild = rundesBild(l.kopf.bild, l.kopf.bildGroesse, get_scale_factor())) {
        l.kopfBild->set(bild);
      }
    }
    for (std::size_t i = 0; i < l.icons.size(); ++i) _setzeIcon(l, static_cast<int>(i));
  }
}

void Drawer::setzeLeiste(Seite seite, const Kopf& kopf, const std::vector<Eintrag>& eintraege,
                         const std::string& fuss, std::function<void(int)> gewaehlt) {
  Leiste& l = _leiste(seite);
  l.eintraege = eintraege;
  l.gewaehlt = std::move(gewaehlt);
  l.kopf = kopf;
  l.fuss = fuss;
  l.box.get_accessible()->set_name(seite == Seite::Links ? "Navigation" : "Export");
}

void Drawer::_baue(Seite seite) {
  Leiste& l = _leiste(seite);
  if (l.gebaut) return;
  l.gebaut = true;
  const Kopf& kopf = l.kopf;
  const std::vector<Eintrag>& eintraege = l.eintraege;
  const std::string& fuss = l.fuss;

  auto* kopfBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  kopfBox->get_style_context()->add_class("orvel-drawer-kopf");
  kopfBox->set_border_width(16);
  l.kopfBild = nullptr;
  if (!kopf.bild.empty()) {
    if (auto bild = rundesBild(kopf.bild, kopf.bildGroesse, get_scale_factor())) {
      auto* image = Gtk::make_managed<Gtk::Image>();
      image->set(bild);
      image->set_halign(seite == Seite::Links ? Gtk::ALIGN_START : Gtk::ALIGN_END);
      kopfBox->pack_start(*image, Gtk::PACK_SHRINK);
      l.kopfBild = image;
    }
  }
  auto* name = Gtk::make_managed<Gtk::Label>(kopf.name);
  name->set_xalign(0);
  name->get_style_context()->add_class("orvel-drawer-name");
  auto* mail = Gtk::make_managed<Gtk::Label>(kopf.mail);
  mail->set_xalign(0);
  kopfBox->pack_start(*name, Gtk::PACK_SHRINK);
  kopfBox->pack_start(*mail, Gtk::PACK_SHRINK);
  l.box.pack_start(*kopfBox, Gtk::PACK_SHRINK);

  l.liste.set_selection_mode(Gtk::SELECTION_NONE);
  l.liste.set_activate_on_single_click(true);
  l.icons.clear();
  for (std::size_t i = 0; i < eintraege.size(); ++i) {
    const Eintrag& e = eintraege[i];
    if (e.trennerDavor) {
      auto* sep = Gtk::make_managed<Gtk::ListBoxRow>();
      sep->add(*Gtk::make_managed<Gtk::Separator>());
      sep->set_selectable(false);
      sep->set_activatable(false);
      sep->set_can_focus(false);
      l.liste.append(*sep);
    }
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    auto* zeile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    zeile->set_border_width(10);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    l.icons.push_back(icon);
    auto* text = Gtk::make_managed<Gtk::Label>(e.text);
    text->set_xalign(0);
    zeile->pack_start(*icon, Gtk::PACK_SHRINK);
    zeile->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    row->add(*zeile);
    row->set_sensitive(e.aktiv);
    row->set_activatable(e.aktiv);
    row->get_accessible()->set_name(e.text);
    row->set_data("orvel-index", reinterpret_cast<void*>(i + 1));
    l.liste.append(*row);
  }
  l.liste.signal_row_activated().connect([this, seite](Gtk::ListBoxRow* row) {
    const auto index = reinterpret_cast<std::size_t>(row->get_data("orvel-index"));
    Leiste& leiste = _leiste(seite);
    if (index == 0 || !leiste.eintraege[index - 1].aktiv) return;
    if (leiste.gewaehlt) leiste.gewaehlt(static_cast<int>(index - 1));
  });
  l.box.pack_start(l.liste, Gtk::PACK_EXPAND_WIDGET);
  if (!fuss.empty()) {
    auto* fussText = Gtk::make_managed<Gtk::Label>(fuss);
    fussText->set_margin_start(12);
    fussText->set_margin_bottom(12);
    fussText->set_margin_top(12);
    fussText->set_xalign(0);
    fussText->get_style_context()->add_class("dim-label");
    l.box.pack_end(*fussText, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < eintraege.size(); ++i) _setzeIcon(l, static_cast<int>(i));
  l.box.show_all();
}

void Drawer::_setzeIcon(Leiste& l, int index) {
  const Eintrag& e = l.eintraege[static_cast<std::size_t>(index)];
  Gtk::Image* image = l.icons[static_cast<std::size_t>(index)];
  const bool hervor = index == l.hervorgehoben && !e.hervorgehobenIcon.empty();
  const std::string& name = hervor ? e.hervorgehobenIcon : e.icon;
  if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
    if (auto bild = scharfesBild(name, 24, 24, true, get_scale_factor())) {
      // A dark picture would vanish in the dark drawer; there it takes the colour in which the
      // theme draws the symbolic icons beside it.
      if (dunklesThema(*image)) {
        bild = eingefaerbt(bild, image->get_style_context()->get_color(image->get_state_flags()));
      }
      image->set(bild);
    } else {
      image->set_from_icon_name("image-missing", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    }
  } else {
    image->set_from_icon_name(name, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  }
  auto row = image->get_ancestor(GTK_TYPE_LIST_BOX_ROW);
  if (row) {
    auto ctx = row->get_style_context();
    if (index == l.hervorgehoben) {
      ctx->add_class("orvel-hervorgehoben");
    } else {
      ctx->remove_class("orvel-hervorgehoben");
    }
  }
}

void Drawer::hebeHervor(Seite seite, int index) {
  Leiste& l = _leiste(seite);
  const int alt = l.hervorgehoben;
  l.hervorgehoben = index;
  if (alt >= 0 && alt < static_cast<int>(l.icons.size())) _setzeIcon(l, alt);
  if (index >= 0 && index < static_cast<int>(l.icons.size())) _setzeIcon(l, index);
}

void Drawer::_gibFokusZurueck() {
  auto* fenster = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* fokus = fenster ? fenster->get_focus() : nullptr;
  const bool imDrawer =
      fokus && (fokus->is_ancestor(_links.revealer) || fokus->is_ancestor(_rechts.revealer));
  if (fokus && !imDrawer) {
    _fokusVorher.vergiss();
    return;
  }
  if (!_fokusVorher.gibZurueck()) {
    if (Gtk::Widget* inhalt = get_child()) inhalt->child_focus(Gtk::DIR_TAB_FORWARD);
  }
}

void Drawer::oeffne(Seite seite) {
  _baue(seite);
  Leiste& l = _leiste(seite);
  // The other drawer's list is no place to come back to.
  _fokusVorher.merke(*this,
                     &_leiste(seite == Seite::Links ? Seite::Rechts : Seite::Links).revealer);
  l.revealer.set_no_show_all(false);
  l.revealer.show_all();
  l.revealer.set_reveal_child(true);
  _aktualisiereBarriere();
  // Keyboard users land in the list, once it is on screen.
  if (auto* erste = l.liste.get_row_at_index(0)) fokusSobaldGezeigt(*erste);
}

void Drawer::schliesse(Seite seite) {
  Leiste& l = _leiste(seite);
  // While the drawer still holds the focus, hiding it would leave the window without one.
  if (!istOffen(seite == Seite::Links ? Seite::Rechts : Seite::Links)) _gibFokusZurueck();
  l.revealer.set_reveal_child(false);
  l.revealer.hide();
  _aktualisiereBarriere();
}

bool Drawer::istOffen(Seite seite) const { return _leiste(seite).revealer.get_reveal_child(); }

bool Drawer::schliesseOffene() {
  bool etwas = false;
  for (Seite s : {Seite::Links, Seite::Rechts}) {
    if (istOffen(s)) {
      schliesse(s);
      etwas = true;
    }
  }
  return etwas;
}

void Drawer::_aktualisiereBarriere() {
  if (istOffen(Seite::Links) || istOffen(Seite::Rechts)) {
    _barriere.set_no_show_all(false);
    _barriere.show();
  } else {
    _barriere.hide();
  }
}

}  // namespace orvel
