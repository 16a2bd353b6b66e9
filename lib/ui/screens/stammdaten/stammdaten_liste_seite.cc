#include "screens/stammdaten/stammdaten_liste_seite.h"

#include "widgets/sichtbarkeit.h"
#include "widgets/tab_folge.h"

namespace orvel {

namespace {

constexpr const char* kHinzufuegenName = "Hinzufügen";

void iconKnopf(Gtk::Button& knopf, const char* icon, const std::string& name) {
  knopf.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  knopf.set_relief(Gtk::RELIEF_NONE);
  knopf.set_valign(Gtk::ALIGN_CENTER);
  knopf.set_tooltip_text(name);
  knopf.get_accessible()->set_name(name);
}

}  // namespace

StammdatenListeSeite::StammdatenListeSeite(UiHost& host,
                                           std::unique_ptr<StammdatenListeState> state,
                                           const char* infoText)
    : _host(host), _state(std::move(state)), _infoText(infoText) {
  // The app bar shows the list's own title whatever the route says.
  setTitle(_state->seitenTitel());

  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(16);
  // Room under the last card, so that the plus button never covers its pen or bin.
  _spalte.set_margin_bottom(96);
  _leer.set_xalign(0);
  _leer.set_line_wrap(true);
  _leer.set_max_width_chars(60);
  _leer.set_margin_top(8);
  _leer.set_no_show_all(true);
  _spalte.pack_start(_leer, Gtk::PACK_SHRINK);
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _ueberlagerung.add(_scroller);

  _hinzufuegen.set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  _hinzufuegen.set_tooltip_text(kHinzufuegenName);
  _hinzufuegen.get_accessible()->set_name(kHinzufuegenName);
  _hinzufuegen.get_style_context()->add_class("orvel-gruen");
  _hinzufuegen.get_style_context()->add_class("orvel-rund");
  _hinzufuegen.set_halign(Gtk::ALIGN_END);
  _hinzufuegen.set_valign(Gtk::ALIGN_END);
  _hinzufuegen.set_margin_end(24);
  _hinzufuegen.set_margin_bottom(24);
  _hinzufuegen.signal_clicked().connect([this] { _state->hinzufuegen(); });
  _ueberlagerung.add_overlay(_hinzufuegen);
  setzeTabFolge(_ueberlagerung, {&_scroller, &_hinzufuegen});
  pack_start(_ueberlagerung, Gtk::PACK_EXPAND_WIDGET);

  _host.setRedrawHandler([this] { _redraw(); });
  _state->initState();
  _redraw();
}

Gtk::Widget* StammdatenListeSeite::appBarActions() {
  if (!_infoText) return nullptr;
  return Gtk::make_managed<HilfeBlase>(
      "Information", std::vector<HilfeAbsatz>{{_infoText, AbsatzStil::text}}, Gtk::POS_BOTTOM);
}

std::unique_ptr<StammdatenListeSeite::Karte> StammdatenListeSeite::_neueKarte(std::size_t index) {
  auto karte = std::make_unique<Karte>();
  auto stil = karte->rahmen.get_style_context();
  stil->add_class("orvel-karte");
  if (_state->dichteKarten()) stil->add_class("orvel-dicht");

  karte->titel.set_xalign(0);
  karte->titel.set_line_wrap(true);
  karte->titel.get_style_context()->add_class("orvel-karte-titel");
  karte->untertitel.set_xalign(0);
  karte->untertitel.set_line_wrap(true);
  karte->untertitel.get_style_context()->add_class("orvel-karte-untertitel");
  karte->texte.set_valign(Gtk::ALIGN_CENTER);
  karte->texte.pack_start(karte->titel, Gtk::PACK_SHRINK);
  karte->texte.pack_start(karte->untertitel, Gtk::PACK_SHRINK);
  karte->rahmen.pack_start(karte->texte, Gtk::PACK_EXPAND_WIDGET);

  karte->kasten.set_valign(Gtk::ALIGN_CENTER);
  karte->kasten.set_tooltip_text("Default");
  iconKnopf(karte->bearbeiten, "document-edit-symbolic", "Bearbeiten");
  iconKnopf(karte->loeschen, "user-trash-symbolic", "Löschen");
  karte->rahmen.pack_start(karte->kasten, Gtk::PACK_SHRINK);
  karte->rahmen.pack_start(karte->bearbeiten, Gtk::PACK_SHRINK);
  karte->rahmen.pack_start(karte->loeschen, Gtk::PACK_SHRINK);

  karte->kasten.signal_toggled().connect([this, index] {
    if (!_zeichnet) _kastenGeklickt(index);
  });
  karte->bearbeiten.signal_clicked().connect([this, index] { _state->bearbeiten(index); });
  karte->loeschen.signal_clicked().connect([this, index] { _state->loeschen(index); });
  return karte;
}

void StammdatenListeSeite::_kastenGeklickt(std::size_t index) {
  _state->kastenGeklickt(index);
  // A failed write leaves the state as it was and does not redraw; the box must still show
  // the stored mark, not the click.
  _redraw();
}

void StammdatenListeSeite::_passeKartenAnzahlAn() {
  // Cards are kept and refilled, so that the focus stays on the box or button just used.
  while (_karten.size() > _state->anzahl()) {
    _spalte.remove(_karten.back()->rahmen);
    _karten.pop_back();
  }
  while (_karten.size() < _state->anzahl()) {
    _karten.push_back(_neueKarte(_karten.size()));
    _spalte.pack_start(_karten.back()->rahmen, Gtk::PACK_SHRINK);
    _karten.back()->rahmen.show_all();
  }
}

void StammdatenListeSeite::_redraw() {
  _zeichnet = true;
  _passeKartenAnzahlAn();
  const auto leer = _state->leerText();
  _leer.set_text(leer.value_or(""));
  zeigeWenn(_leer, leer.has_value());
  for (std::size_t i = 0; i < _karten.size(); ++i) {
    Karte& karte = *_karten[i];
    const std::string& titel = _state->kartenTitel(i);
    karte.titel.set_text(titel);
    karte.untertitel.set_text(_state->kartenUntertitel(i));
    // What the box marks: the row the main screen chooses first.
    karte.kasten.get_accessible()->set_name("Vorauswahl: " + titel);
    karte.bearbeiten.get_accessible()->set_name("Bearbeiten: " + titel);
    karte.bearbeiten.set_tooltip_text("Bearbeiten: " + titel);
    karte.loeschen.get_accessible()->set_name("Löschen: " + titel);
    karte.loeschen.set_tooltip_text("Löschen: " + titel);
    const auto zustand = _state->kastenZustand(i);
    karte.kasten.set_inconsistent(zustand == StammdatenListeState::Kasten::unbestimmt);
    karte.kasten.set_active(zustand == StammdatenListeState::Kasten::angehakt);
  }
  _zeichnet = false;
}

void StammdatenListeSeite::onShown() {
  if (_karten.empty()) {
    _hinzufuegen.grab_focus();
  } else if (!_spalte.get_focus_child() && !_hinzufuegen.has_focus()) {
    _karten.front()->bearbeiten.grab_focus();
  }
}

}  // namespace orvel
