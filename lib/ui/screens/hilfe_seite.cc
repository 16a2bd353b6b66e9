#include "screens/hilfe_seite.h"

#include "hilfe.h"
#include "mallard_seite.h"

namespace orvel {

namespace {

Gtk::Label* zeile(const std::string& text, const char* stil, int einzug = 0) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(70);
  label->set_selectable(true);
  label->set_margin_start(einzug);
  if (stil) label->get_style_context()->add_class(stil);
  return label;
}

Gtk::Widget* seitenInhalt(const MallardSeite& seite) {
  auto* spalte = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  spalte->set_border_width(24);
  spalte->pack_start(*zeile(seite.titel, "orvel-hilfe-titel"), Gtk::PACK_SHRINK);
  using Art = MallardSeite::Block::Art;
  for (const auto& block : seite.bloecke) {
    Gtk::Label* label = nullptr;
    switch (block.art) {
      case Art::ueberschrift:
        label = zeile(block.text, "orvel-hilfe-ueberschrift");
        break;
      case Art::absatz:
        label = zeile(block.text, nullptr);
        break;
      case Art::aufzaehlung:
        label = zeile("•  " + block.text, nullptr, 12);
        break;
      case Art::schritt:
        label = zeile(std::to_string(block.nummer) + ".  " + block.text, nullptr, 12);
        break;
      case Art::begriff:
        label = zeile(block.text, "orvel-hilfe-begriff");
        break;
      case Art::hinweis:
        label = zeile(block.text, "orvel-hilfe-hinweis", 12);
        break;
    }
    spalte->pack_start(*label, Gtk::PACK_SHRINK);
  }
  auto* rollen = Gtk::make_managed<Gtk::ScrolledWindow>();
  rollen->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  rollen->add(*spalte);
  return rollen;
}

}  // namespace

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
    _seiten.add(*seitenInhalt(seite), seite.id, seite.istUebersicht ? "Übersicht" : seite.titel);
  }
  _seiten.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  _seiten.set_hexpand(true);
  _seitenliste.set_stack(_seiten);
  _seitenliste.set_size_request(240, -1);
  _inhalt.pack_start(_seitenliste, Gtk::PACK_SHRINK);
  _inhalt.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL),
                     Gtk::PACK_SHRINK);
  _inhalt.pack_start(_seiten, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_inhalt, Gtk::PACK_EXPAND_WIDGET);
}

void HilfeSeite::onShown() {
  // Keyboard users start in the list of pages.
  _seitenliste.child_focus(Gtk::DIR_TAB_FORWARD);
}

}  // namespace orvel
