#include "screens/hilfe_seite.h"

#include "hilfe.h"
#include "mallard_seite.h"

namespace orvel {

namespace {

Gtk::Label* zeile(const MallardSeite::Block& block, const std::string& vorsatz, const char* stil,
                  int einzug = 0) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (block.verweise.empty()) {
    label->set_text(vorsatz + block.text);
  } else {
    // Links as the toolkit shows them: underlined, reached with Tab, opened with Enter.
    std::string markup = Glib::Markup::escape_text(vorsatz);
    std::size_t bis = 0;
    for (const auto& verweis : block.verweise) {
      markup += Glib::Markup::escape_text(block.text.substr(bis, verweis.anfang - bis));
      markup += "<a href=\"" + Glib::Markup::escape_text(verweis.ziel) + "\">" +
                Glib::Markup::escape_text(block.text.substr(verweis.anfang, verweis.laenge)) +
                "</a>";
      bis = verweis.anfang + verweis.laenge;
    }
    markup += Glib::Markup::escape_text(block.text.substr(bis));
    label->set_markup(markup);
    label->set_track_visited_links(false);
  }
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(70);
  // Text can be selected and copied; in a selectable label the focus selects all of it and
  // Tab would pass over the links, so a paragraph with links keeps Tab for them.
  label->set_selectable(block.verweise.empty());
  label->set_margin_start(einzug);
  if (stil) label->get_style_context()->add_class(stil);
  return label;
}

}  // namespace

Gtk::Widget* HilfeSeite::_seitenInhalt(const MallardSeite& seite) {
  auto* spalte = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  spalte->set_border_width(24);
  Gtk::Label* titel =
      zeile({MallardSeite::Block::Art::ueberschrift, seite.titel, 0, {}}, "", "orvel-hilfe-titel");
  _anker[seite.id] = titel;
  spalte->pack_start(*titel, Gtk::PACK_SHRINK);
  using Art = MallardSeite::Block::Art;
  for (const auto& block : seite.bloecke) {
    Gtk::Label* label = nullptr;
    switch (block.art) {
      case Art::ueberschrift:
        label = zeile(block, "", "orvel-hilfe-ueberschrift");
        for (const auto& [abschnitt, ueberschrift] : seite.abschnitte) {
          if (ueberschrift == block.text) _anker[seite.id + "#" + abschnitt] = label;
        }
        break;
      case Art::absatz:
        label = zeile(block, "", nullptr);
        break;
      case Art::aufzaehlung:
        label = zeile(block, "•  ", nullptr, 12);
        break;
      case Art::schritt:
        label = zeile(block, std::to_string(block.nummer) + ".  ", nullptr, 12);
        break;
      case Art::begriff:
        label = zeile(block, "", "orvel-hilfe-begriff");
        break;
      case Art::hinweis:
        label = zeile(block, "", "orvel-hilfe-hinweis", 12);
        break;
    }
    if (!block.verweise.empty()) {
      label->signal_activate_link().connect(
          [this](const Glib::ustring& ziel) {
            zeige(ziel, true);
            return true;
          },
          false);
    }
    spalte->pack_start(*label, Gtk::PACK_SHRINK);
  }
  auto* rollen = Gtk::make_managed<Gtk::ScrolledWindow>();
  rollen->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  rollen->add(*spalte);
  // Tab through the text scrolls along.
  spalte->set_focus_vadjustment(rollen->get_vadjustment());
  return rollen;
}

HilfeSeite::HilfeSeite(UiHost&, const std::string&) {
  setTitle(kTitel);
  std::vector<MallardSeite> seiten;
  if (const auto ordner = Hilfe::seitenOrdner()) {
    try {
      seiten = MallardSeite::alleLesen(*ordner);
    } catch (const Glib::Error& fehler) {
      g_warning("Hilfeseiten nicht lesbar: %s", fehler.what().c_str());
    }
  }
  if (seiten.empty()) {
    _fehlt.set_text(kFehlt);
    _fehlt.set_margin_top(40);
    pack_start(_fehlt, Gtk::PACK_SHRINK);
    return;
  }
  for (const auto& seite : seiten) {
    _seiten.add(*_seitenInhalt(seite), seite.id);
    auto* name = Gtk::make_managed<Gtk::Label>(seite.istUebersicht ? "Übersicht" : seite.titel);
    name->set_xalign(0);
    name->set_margin_start(12);
    name->set_margin_end(12);
    name->set_margin_top(8);
    name->set_margin_bottom(8);
    _seitenliste.append(*name);
    // The row is named as its label reads, bold or not.
    _seitenliste.get_row_at_index(static_cast<int>(_ids.size()))
        ->get_accessible()
        ->set_name(name->get_text());
    _ids.push_back(seite.id);
    _namen.push_back(name);
    _titel.push_back(name->get_text());
  }
  // The list only moves the focus; a page opens when its row is activated. Were the page to
  // follow the focus, Tab could never leave the list for the text of the page it shows.
  _seitenliste.set_selection_mode(Gtk::SELECTION_NONE);
  _seitenliste.set_activate_on_single_click(true);
  _seitenliste.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    const int i = row->get_index();
    if (i >= 0 && static_cast<std::size_t>(i) < _ids.size()) zeige(_ids[i]);
  });
  // The list is one stop for Tab, as a list of pages is: the arrows walk its rows, Tab goes on
  // to the text of the page shown.
  _seitenliste.signal_key_press_event().connect(
      [this](GdkEventKey* taste) {
        const auto mods = taste->state & gtk_accelerator_get_default_mod_mask();
        if (taste->keyval != GDK_KEY_Tab || mods != 0) return false;
        Gtk::Widget* seite = _seiten.get_visible_child();
        return seite != nullptr && seite->child_focus(Gtk::DIR_TAB_FORWARD);
      },
      false);
  _listeRollen.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _listeRollen.add(_seitenliste);
  _listeRollen.set_size_request(240, -1);
  _seiten.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  _seiten.set_hexpand(true);
  _inhalt.pack_start(_listeRollen, Gtk::PACK_SHRINK);
  _inhalt.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL),
                     Gtk::PACK_SHRINK);
  _inhalt.pack_start(_seiten, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_inhalt, Gtk::PACK_EXPAND_WIDGET);
  zeige(_ids.front());
}

bool HilfeSeite::zeige(const std::string& ziel, bool fokus) {
  const std::string id = MallardSeite::seitenId(ziel);
  bool gefunden = false;
  for (std::size_t i = 0; i < _ids.size(); ++i) {
    const bool diese = _ids[i] == id;
    gefunden = gefunden || diese;
    // The page shown is named in bold, and screen readers hear which one it is.
    _namen[i]->set_markup(diese ? "<b>" + Glib::Markup::escape_text(_titel[i]) + "</b>"
                                : Glib::Markup::escape_text(_titel[i]));
    if (auto* row = _seitenliste.get_row_at_index(static_cast<int>(i))) {
      row->get_accessible()->set_description(diese ? "gezeigt" : "");
    }
  }
  if (!gefunden) return false;
  _seiten.set_visible_child(id);
  if (fokus) {
    auto anker = _anker.find(ziel);
    if (anker == _anker.end()) anker = _anker.find(id);
    if (anker != _anker.end()) {
      anker->second->grab_focus();
      anker->second->select_region(0, 0);
    }
  }
  return true;
}

std::string HilfeSeite::gezeigteSeite() const { return _seiten.get_visible_child_name(); }

void HilfeSeite::onShown() {
  // Keyboard users start in the list of pages.
  _seitenliste.child_focus(Gtk::DIR_TAB_FORWARD);
}

}  // namespace orvel
