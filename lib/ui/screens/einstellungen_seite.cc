#include "screens/einstellungen_seite.h"

#include "kirchenjahr/tradition.h"
#include "widgets/sichtbarkeit.h"

namespace orvel {

Gtk::Label& EinstellungenSeite::_ueberschrift(Gtk::Label& label, const char* text) {
  label.set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  label.get_accessible()->set_name(text);
  label.set_xalign(0);
  label.set_margin_top(14);
  return label;
}

EinstellungenSeite::EinstellungenSeite(UiHost& host, const std::string& title)
    : _host(host), _state(host, host.app()), _abgleich(host, host.app()) {
  setTitle(title.empty() ? EinstellungenSeiteState::kTitel : title);
  // The frame of the other pages: a centred column with room on both sides, whose long
  // sentences wrap within it instead of widening it to the window's edges.
  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(8);
  _spalte.set_margin_bottom(24);
  _spalte.set_margin_start(20);
  _spalte.set_margin_end(20);

  _ueberschrift(_sicherungTitel, EinstellungenSeiteState::kAbschnittSicherung);
  _automatischText.set_xalign(0);
  _automatisch.set_halign(Gtk::ALIGN_END);
  _automatisch.set_valign(Gtk::ALIGN_CENTER);
  _automatisch.get_accessible()->set_name(EinstellungenSeiteState::kAutomatisch);
  _automatisch.property_active().signal_changed().connect([this] {
    if (!_zeichnet) _state.setAutomatisch(_automatisch.get_active());
  });
  _automatischZeile.pack_start(_automatischText, Gtk::PACK_EXPAND_WIDGET);
  _automatischZeile.pack_end(_automatisch, Gtk::PACK_SHRINK);

  _ordnerText.set_xalign(0);
  _ordner.set_xalign(0);
  _ordner.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  _ordner.set_selectable(true);
  _ordner.get_style_context()->add_class("dim-label");
  auto* ordnerSpalte = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  ordnerSpalte->pack_start(_ordnerText, Gtk::PACK_SHRINK);
  ordnerSpalte->pack_start(_ordner, Gtk::PACK_SHRINK);
  _ordnerWaehlen.set_valign(Gtk::ALIGN_CENTER);
  _ordnerWaehlen.signal_clicked().connect([this] { _state.ordnerWaehlen(); });
  _ordnerZeile.pack_start(*ordnerSpalte, Gtk::PACK_EXPAND_WIDGET);
  _ordnerZeile.pack_end(_ordnerWaehlen, Gtk::PACK_SHRINK);

  _aufbewahrung.set_xalign(0);
  _aufbewahrung.set_line_wrap(true);
  _aufbewahrung.set_max_width_chars(80);
  _aufbewahrung.get_style_context()->add_class("dim-label");

  _ueberschrift(_listeTitel, EinstellungenSeiteState::kVorhandene);
  _liste.set_selection_mode(Gtk::SELECTION_NONE);
  _liste.get_style_context()->add_class("frame");
  _liste.get_accessible()->set_name(EinstellungenSeiteState::kVorhandene);
  _keine.set_xalign(0);
  _keine.get_style_context()->add_class("dim-label");

  _ueberschrift(_darstellungTitel, EinstellungenSeiteState::kAbschnittDarstellung);
  _dunkel.join_group(_hell);
  _system.join_group(_hell);
  const std::pair<Gtk::RadioButton*, Thema> themen[] = {
      {&_hell, Thema::hell}, {&_dunkel, Thema::dunkel}, {&_system, Thema::system}};
  for (const auto& [knopf, thema] : themen) {
    _themaZeile.pack_start(*knopf, Gtk::PACK_SHRINK);
    knopf->signal_toggled().connect([this, knopf = knopf, thema = thema] {
      if (!_zeichnet && knopf->get_active()) _state.setThema(thema);
    });
  }

  _ueberschrift(_freibetragTitel, EinstellungenSeiteState::kAbschnittFreibetrag);
  _freibetragErklaerung.set_xalign(0);
  _freibetragErklaerung.set_line_wrap(true);
  _freibetragErklaerung.set_max_width_chars(80);
  _freibetragErklaerung.get_style_context()->add_class("dim-label");
  for (int jahr : _state.freibetragJahre()) _freibetragJahr.append(std::to_string(jahr));
  _freibetragJahr.get_accessible()->set_name("Jahr des Übungsleiterfreibetrags");
  _freibetragJahr.signal_changed().connect([this] {
    if (!_zeichnet && !_freibetragJahr.get_active_text().empty()) {
      _state.waehleFreibetragJahr(std::stoi(_freibetragJahr.get_active_text()));
    }
  });
  _freibetragBetrag.set_width_chars(10);
  _freibetragBetrag.get_accessible()->set_name("Übungsleiterfreibetrag in €");
  _freibetragBetragText.set_mnemonic_widget(_freibetragBetrag);
  _freibetragJahrText.set_mnemonic_widget(_freibetragJahr);
  const auto uebernehmen = [this] { _state.setzeFreibetrag(_freibetragBetrag.get_text()); };
  _freibetragBetrag.signal_activate().connect(uebernehmen);
  _freibetragUebernehmen.signal_clicked().connect(uebernehmen);
  _freibetragZeile.pack_start(_freibetragJahrText, Gtk::PACK_SHRINK);
  _freibetragZeile.pack_start(_freibetragJahr, Gtk::PACK_SHRINK);
  _freibetragZeile.pack_start(_freibetragBetragText, Gtk::PACK_SHRINK);
  _freibetragZeile.pack_start(_freibetragBetrag, Gtk::PACK_SHRINK);
  _freibetragZeile.pack_start(_freibetragUebernehmen, Gtk::PACK_SHRINK);

  _ueberschrift(_kirchenjahrTitel, EinstellungenSeiteState::kAbschnittKirchenjahr);
  _kirchenjahrErklaerung.set_xalign(0);
  _kirchenjahrErklaerung.set_line_wrap(true);
  _kirchenjahrErklaerung.get_style_context()->add_class("dim-label");
  for (std::size_t i = 0; i < _kirchenjahr.size(); ++i) {
    Gtk::RadioButton& knopf = _kirchenjahr[i];
    const kirchenjahr::Tradition tradition = kirchenjahr::kJedeTradition[i];
    knopf.set_label(std::string(kirchenjahr::traditionText(tradition)));
    if (i > 0) knopf.join_group(_kirchenjahr[0]);
    _kirchenjahrZeile.pack_start(knopf, Gtk::PACK_SHRINK);
    knopf.signal_toggled().connect([this, &knopf, tradition] {
      if (!_zeichnet && knopf.get_active()) _state.setKirchenjahrVorgabe(tradition);
    });
  }

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_sicherungTitel, &_automatischZeile, &_ordnerZeile, &_aufbewahrung, &_listeTitel,
           &_liste, &_keine, &_darstellungTitel, &_themaZeile, &_freibetragTitel,
           &_freibetragErklaerung, &_freibetragZeile, &_kirchenjahrTitel, &_kirchenjahrErklaerung,
           &_kirchenjahrZeile, &_abgleich}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
}

void EinstellungenSeite::_baueListe() {
  for (auto* kind : _liste.get_children()) _liste.remove(*kind);
  const auto& zeilen = _state.sicherungen();
  _gezeigtePfade.clear();
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const SicherungsZeile& z = zeilen[i];
    _gezeigtePfade.push_back(z.pfad);
    auto* zeile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    zeile->set_border_width(8);
    auto* texte = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* datum = Gtk::make_managed<Gtk::Label>();
    datum->set_markup("<b>" + Glib::Markup::escape_text(z.datum) + "</b>");
    datum->set_xalign(0);
    auto* inhalt = Gtk::make_managed<Gtk::Label>(z.groesse + " · " + z.bestand);
    inhalt->set_xalign(0);
    inhalt->set_line_wrap(true);
    inhalt->get_style_context()->add_class("dim-label");
    texte->pack_start(*datum, Gtk::PACK_SHRINK);
    texte->pack_start(*inhalt, Gtk::PACK_SHRINK);
    auto* knopf = Gtk::make_managed<Gtk::Button>(EinstellungenSeiteState::kWiederherstellen);
    knopf->set_valign(Gtk::ALIGN_CENTER);
    // It replaces the current data (which it keeps as a copy first).
    knopf->get_style_context()->add_class("destructive-action");
    // Every row has this button; the date tells them apart for screen readers and tests.
    knopf->get_accessible()->set_name(std::string(EinstellungenSeiteState::kWiederherstellen) +
                                      ": " + z.datum);
    knopf->signal_clicked().connect([this, i] { _state.wiederherstellen(i); });
    zeile->pack_start(*texte, Gtk::PACK_EXPAND_WIDGET);
    zeile->pack_end(*knopf, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_activatable(false);
    row->add(*zeile);
    _liste.append(*row);
  }
  _liste.show_all();
}

void EinstellungenSeite::_redraw() {
  _zeichnet = true;
  _automatisch.set_active(_state.automatisch());
  _ordner.set_text(_state.ordner());
  std::vector<std::string> pfade;
  for (const auto& z : _state.sicherungen()) pfade.push_back(z.pfad);
  if (pfade != _gezeigtePfade || _liste.get_children().size() != pfade.size()) _baueListe();
  zeigeWenn(_liste, !pfade.empty());
  zeigeWenn(_keine, pfade.empty());
  switch (_state.thema()) {
    case Thema::hell:
      _hell.set_active(true);
      break;
    case Thema::dunkel:
      _dunkel.set_active(true);
      break;
    case Thema::system:
      _system.set_active(true);
      break;
  }
  const auto jahre = _state.freibetragJahre();
  for (std::size_t i = 0; i < jahre.size(); ++i) {
    if (jahre[i] == _state.freibetragJahr()) _freibetragJahr.set_active(static_cast<int>(i));
  }
  _freibetragBetrag.set_text(_state.freibetragText());
  for (std::size_t i = 0; i < _kirchenjahr.size(); ++i) {
    if (kirchenjahr::kJedeTradition[i] == _state.kirchenjahrVorgabe()) {
      _kirchenjahr[i].set_active(true);
    }
  }
  _abgleich.redraw();
  _zeichnet = false;
}

void EinstellungenSeite::onShown() { _automatisch.grab_focus(); }

}  // namespace orvel
