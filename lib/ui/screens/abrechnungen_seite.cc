/*
 * Lists the open sums, a day field and one card per row of _state. Card buttons call _state with
 * their row index; the redraw handler then schedules _redraw(), which throws the cards away and
 * builds them anew. _widgets owns the labels, buttons and boxes made for a pass, while the
 * containers only display them.
 */
#include "screens/abrechnungen_seite.h"

#include <utility>

#include "widgets/sichtbarkeit.h"

namespace orvel {

namespace {

using State = AbrechnungenSeiteState;

// The holder owns the label; the returned pointer is for packing and styling and is valid until
// the holder is cleared.
Gtk::Label* zeile(std::vector<std::unique_ptr<Gtk::Widget>>& halter, const std::string& text,
                  const char* klasse = nullptr) {
  auto l = std::make_unique<Gtk::Label>(text);
  l->set_xalign(0);
  l->set_line_wrap(true);
  if (klasse) l->get_style_context()->add_class(klasse);
  Gtk::Label* roh = l.get();
  halter.push_back(std::move(l));
  return roh;
}

}  // namespace

AbrechnungenSeite::AbrechnungenSeite(UiHost& host, const std::string&)
    : _host(host), _state(host, host.app()) {
  setTitle(State::kTitel);
  get_style_context()->add_class("orvel-seite");
  _spalte.set_margin_top(16);
  _spalte.set_margin_bottom(16);
  _spalte.set_margin_start(20);
  _spalte.set_margin_end(20);
  _offenTitel.set_markup(std::string("<b>") + State::kOffenTitel + "</b>");
  _offenTitel.set_xalign(0);
  _offen.set_column_spacing(24);
  _offen.set_row_spacing(2);
  _leer.set_text(State::kLeer);
  _leer.set_xalign(0);
  _leer.set_line_wrap(true);
  _tagLabel.set_text_with_mnemonic(State::kTagLabel);
  _tagLabel.set_mnemonic_widget(_tag);
  _tag.set_text(_state.heuteText());
  _tag.set_width_chars(12);
  _tag.get_accessible()->set_name("Stand am Tag");
  _tagZeile.pack_start(_tagLabel, Gtk::PACK_SHRINK);
  _tagZeile.pack_start(_tag, Gtk::PACK_SHRINK);
  _spalte.pack_start(_offenTitel, Gtk::PACK_SHRINK);
  _spalte.pack_start(_offen, Gtk::PACK_SHRINK);
  _spalte.pack_start(_leer, Gtk::PACK_SHRINK);
  _spalte.pack_start(_tagZeile, Gtk::PACK_SHRINK);
  _spalte.pack_start(_liste, Gtk::PACK_SHRINK);
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  // Built anew once the click that changed the state is over: its button is one of the cards'.
  _host.setRedrawHandler([this] {
    // Several requests before the next idle turn lead to one rebuild. Returning false below ends
    // the idle source, after which a new request can schedule again.
    if (!_neuAufbau.connected()) {
      _neuAufbau = Glib::signal_idle().connect([this] {
        _redraw();
        return false;
      });
    }
  });
  // The first build runs directly, so the page has its content before it is shown.
  _redraw();
  show_all_children();
  // Comes after show_all_children(), which goes over the child widgets, so that the row count has
  // the last word on the empty text.
  zeigeWenn(_leer, _state.zeilen().empty());
}

// The waiting idle call holds a plain this and would otherwise run on a destroyed screen.
AbrechnungenSeite::~AbrechnungenSeite() { _neuAufbau.disconnect(); }

void AbrechnungenSeite::onShown() {}

// The caller packs and keeps the returned card; its contents go into _widgets. The handlers
// capture the index, not the row, so a card fits the state only until the rows change, and
// _redraw() then replaces it.
std::unique_ptr<Gtk::Widget> AbrechnungenSeite::_karte(std::size_t index) {
  const State::Zeile& z = _state.zeilen()[index];
  auto karte = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  karte->get_style_context()->add_class("orvel-karte");
  auto* titel = zeile(_widgets, z.gemeinde + " · " + z.art + " · " + z.betrag, "orvel-karte-titel");
  karte->pack_start(*titel, Gtk::PACK_SHRINK);
  karte->pack_start(*zeile(_widgets, z.zeitraum + " · " + z.erstellt, "orvel-karte-untertitel"),
                    Gtk::PACK_SHRINK);
  Gtk::Label* standZeile = zeile(_widgets, z.standZeile);
  // Sets the same text again as markup. Without escaping, a "&" or "<" in it would make the markup
  // invalid.
  if (z.hervorheben)
    standZeile->set_markup("<b>" + Glib::Markup::escape_text(z.standZeile) + "</b>");
  karte->pack_start(*standZeile, Gtk::PACK_SHRINK);

  auto knoepfe = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  knoepfe->set_margin_top(4);
  // Each state on the day of the field above the list.
  for (const State::Zeile::Aktion& aktion : z.aktionen) {
    auto b = std::make_unique<Gtk::Button>(aktion.text);
    // The status is copied into the handler, but the day is read at the click, so a date typed
    // after the card was built still counts.
    b->signal_clicked().connect([this, index, status = aktion.status] {
      _state.setzeStatus(index, status, _tag.get_text());
    });
    knoepfe->pack_start(*b, Gtk::PACK_SHRINK);
    _widgets.push_back(std::move(b));
  }
  auto oeffnen = std::make_unique<Gtk::Button>(State::kDateiOeffnen);
  oeffnen->signal_clicked().connect([this, index] { _state.dateiOeffnen(index); });
  knoepfe->pack_start(*oeffnen, Gtk::PACK_SHRINK);
  _widgets.push_back(std::move(oeffnen));
  auto mail = std::make_unique<Gtk::Button>(State::kPerEmail);
  mail->signal_clicked().connect([this, index] { _state.perEmail(index); });
  knoepfe->pack_start(*mail, Gtk::PACK_SHRINK);
  _widgets.push_back(std::move(mail));
  // Overdue rows alone get the button that switches the reminder off.
  if (z.ueberfaellig) {
    auto aus = std::make_unique<Gtk::Button>(State::kErinnerungAus);
    aus->signal_clicked().connect([this, index] { _state.erinnerungAusschalten(index); });
    knoepfe->pack_start(*aus, Gtk::PACK_SHRINK);
    _widgets.push_back(std::move(aus));
  }
  karte->pack_start(*knoepfe, Gtk::PACK_SHRINK);
  _widgets.push_back(std::move(knoepfe));
  return karte;
}

void AbrechnungenSeite::_redraw() {
  // The widgets leave their containers before _widgets.clear() deletes them. That deletes the card
  // buttons too, which is why this must not run inside one of their click handlers.
  for (Gtk::Widget* w : _liste.get_children()) _liste.remove(*w);
  for (Gtk::Widget* w : _offen.get_children()) _offen.remove(*w);
  _widgets.clear();
  int reihe = 0;
  for (const State::Offen& o : _state.offen()) {
    Gtk::Label* name = zeile(_widgets, o.gemeinde);
    Gtk::Label* betrag = zeile(_widgets, o.betrag.text());
    betrag->set_xalign(1);
    _offen.attach(*name, 0, reihe);
    _offen.attach(*betrag, 1, reihe);
    ++reihe;
  }
  // reihe counted the open sums, so 0 means there were none and the note takes the first cell.
  if (reihe == 0) _offen.attach(*zeile(_widgets, State::kNichtsOffen), 0, 0);
  // The loop index becomes the card's index. If row 0 disappears, the former row 1 gets a new card
  // with index 0.
  for (std::size_t i = 0; i < _state.zeilen().size(); ++i) {
    auto karte = _karte(i);
    _liste.pack_start(*karte, Gtk::PACK_SHRINK);
    _widgets.push_back(std::move(karte));
  }
  // Widgets made in this pass are hidden until shown.
  _offen.show_all();
  _liste.show_all();
  zeigeWenn(_leer, _state.zeilen().empty());
}

}  // namespace orvel
