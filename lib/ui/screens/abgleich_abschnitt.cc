/*
 * Draws the settings section from _state. The constructor builds the fixed widgets once, the
 * buttons only call _state, and redraw() brings folder, notes and conflicts up to date. To avoid
 * needless rebuilding, redraw() compares the state with _gezeigteHinweise and _gezeigteKonflikte,
 * which record what is on screen, and replaces widgets only where they differ.
 */
#include "screens/abgleich_abschnitt.h"

#include "widgets/sichtbarkeit.h"

namespace orvel {

namespace {

// Wrapping alone would leave the label's natural width at its full text on one line; the limit in
// characters keeps the section narrow.
void klein(Gtk::Label& l) {
  l.set_xalign(0);
  l.set_line_wrap(true);
  l.set_max_width_chars(80);
  l.get_style_context()->add_class("dim-label");
}

// The text is escaped because it is put into markup. The accessible name gets it plain.
void ueberschrift(Gtk::Label& label, const char* text) {
  label.set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  label.get_accessible()->set_name(text);
  label.set_xalign(0);
  label.set_margin_top(14);
}

}  // namespace

AbgleichAbschnitt::AbgleichAbschnitt(ScreenHost& host, AppZustand& app)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), _state(host, app) {
  ueberschrift(_titel, AbgleichAbschnittState::kTitel);
  _erklaerung.set_text(AbgleichAbschnittState::kErklaerung);
  klein(_erklaerung);
  _ordnerText.set_text(AbgleichAbschnittState::kOrdnerLabel);
  _ordnerText.set_xalign(0);
  _ordner.set_xalign(0);
  // Shortening in the middle keeps both the start of a long path and its last folder readable.
  _ordner.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  _ordner.set_selectable(true);
  _ordner.get_style_context()->add_class("dim-label");
  auto* spalte = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  spalte->pack_start(_ordnerText, Gtk::PACK_SHRINK);
  spalte->pack_start(_ordner, Gtk::PACK_SHRINK);
  _waehlen.set_valign(Gtk::ALIGN_CENTER);
  _waehlen.get_accessible()->set_name(AbgleichAbschnittState::kOrdnerTitel);
  _waehlen.signal_clicked().connect([this] { _state.ordnerWaehlen(); });
  _beenden.set_valign(Gtk::ALIGN_CENTER);
  _beenden.signal_clicked().connect([this] { _state.beenden(); });
  _ordnerZeile.pack_start(*spalte, Gtk::PACK_EXPAND_WIDGET);
  _ordnerZeile.pack_end(_waehlen, Gtk::PACK_SHRINK);
  _ordnerZeile.pack_end(_beenden, Gtk::PACK_SHRINK);
  ueberschrift(_konflikteTitel, AbgleichAbschnittState::kKonflikte);
  _keine.set_text(AbgleichAbschnittState::kKeineKonflikte);
  klein(_keine);
  _liste.set_selection_mode(Gtk::SELECTION_NONE);
  _liste.get_style_context()->add_class("frame");
  _liste.get_accessible()->set_name(AbgleichAbschnittState::kKonflikte);
  // The order here is the order on the page. _keine and _liste are both packed, and redraw() shows
  // one of them at a time.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_titel, &_erklaerung, &_ordnerZeile, &_hinweise, &_konflikteTitel, &_keine, &_liste}) {
    pack_start(*w, Gtk::PACK_SHRINK);
  }
  // Fills in the folder, the notes and the conflicts, which are still empty up to here.
  redraw();
}

// Replaces the whole list and notes the conflict numbers in display order for the next comparison
// in redraw(). get_children() returns a copy, so rows can be removed while looping over it.
void AbgleichAbschnitt::_baueKonflikte() {
  for (auto* kind : _liste.get_children()) _liste.remove(*kind);
  _gezeigteKonflikte.clear();
  const auto& konflikte = _state.konflikte();
  for (std::size_t i = 0; i < konflikte.size(); ++i) {
    const KonfliktZeile& k = konflikte[i];
    _gezeigteKonflikte.push_back(k.nr);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    box->set_border_width(8);
    auto* titel = Gtk::make_managed<Gtk::Label>();
    titel->set_markup("<b>" + Glib::Markup::escape_text(k.titel) + "</b>");
    titel->set_xalign(0);
    box->pack_start(*titel, Gtk::PACK_SHRINK);
    auto* gitter = Gtk::make_managed<Gtk::Grid>();
    gitter->set_column_spacing(18);
    gitter->set_row_spacing(4);
    // Column 0 holds the field's name, 1 the version here and 2 the one from there. Texts are
    // escaped only in the bold case, where they become markup.
    const auto zelle = [&](const std::string& text, int spalte, int zeile, bool fett) {
      auto* l = Gtk::make_managed<Gtk::Label>();
      if (fett) {
        l->set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
      } else {
        l->set_text(text);
      }
      l->set_xalign(0);
      l->set_line_wrap(true);
      l->set_max_width_chars(28);
      gitter->attach(*l, spalte, zeile);
    };
    zelle(AbgleichAbschnittState::kHier, 1, 0, true);
    zelle(AbgleichAbschnittState::kDort, 2, 0, true);
    int zeile = 1;
    for (const KonfliktFeld& f : k.felder) {
      zelle(f.feld, 0, zeile, false);
      zelle(f.hier, 1, zeile, false);
      zelle(f.dort, 2, zeile, false);
      ++zeile;
    }
    // zeile now stands one below the last field: with two fields in rows 1 and 2, the buttons land
    // in row 3. s is both the column and the choice, so 1 keeps the version here and 2 the other.
    for (int s = 1; s <= 2; ++s) {
      auto* knopf = Gtk::make_managed<Gtk::Button>(AbgleichAbschnittState::kBehalten);
      knopf->set_halign(Gtk::ALIGN_START);
      knopf->get_accessible()->set_name(
          std::string(AbgleichAbschnittState::kBehalten) + ": " +
          (s == 1 ? AbgleichAbschnittState::kHier : AbgleichAbschnittState::kDort) + ", " +
          k.titel);
      // i is the position in _state.konflikte() at build time, so the buttons are right only as
      // long as the list keeps its order.
      knopf->signal_clicked().connect([this, i, s] { _state.behalten(i, s == 1); });
      gitter->attach(*knopf, s, zeile);
    }
    box->pack_start(*gitter, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_activatable(false);
    row->add(*box);
    _liste.append(*row);
  }
  // New widgets start hidden. This also shows the list itself, so redraw() sets the list's
  // visibility afterwards.
  _liste.show_all();
}

void AbgleichAbschnitt::redraw() {
  _ordner.set_text(_state.ordnerText());
  zeigeWenn(_beenden, _state.hatOrdner());
  const auto hinweise = _state.hinweise();
  // Without notes both sides are empty on the first call and nothing is built.
  if (hinweise != _gezeigteHinweise) {
    for (auto* kind : _hinweise.get_children()) _hinweise.remove(*kind);
    for (const std::string& h : hinweise) {
      auto* l = Gtk::make_managed<Gtk::Label>(h);
      l->set_xalign(0);
      l->set_line_wrap(true);
      l->set_max_width_chars(80);
      _hinweise.pack_start(*l, Gtk::PACK_SHRINK);
    }
    _hinweise.show_all();
    _gezeigteHinweise = hinweise;
  }
  std::vector<std::int64_t> nummern;
  for (const auto& k : _state.konflikte()) nummern.push_back(k.nr);
  // Compares numbers and their order. When 4 and 7 become just 7, the rebuild moves 7 from index 1
  // to 0, which its buttons need.
  if (nummern != _gezeigteKonflikte) _baueKonflikte();
  zeigeWenn(_liste, !nummern.empty());
  zeigeWenn(_keine, nummern.empty());
}

}  // namespace orvel
