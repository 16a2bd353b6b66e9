#include "screens/dienst_edit_seite.h"

#include "screens/dienst_felder.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

bool gleich(const std::vector<AuswahlEintrag>& a, const std::vector<AuswahlEintrag>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].text != b[i].text || a[i].farbe != b[i].farbe ||
        a[i].fett != b[i].fett) {
      return false;
    }
  }
  return true;
}

// A button of the bar: its label on one line, so that the bar keeps the height of the other
// screens' bars.
void einzeiligeBeschriftung(Gtk::Button& knopf, const std::string& text, gunichar buchstabe) {
  setzeBeschriftung(knopf, text, buchstabe);
  knopf.get_accessible()->set_name(text);
}

}  // namespace

DienstEditSeite::DienstEditSeite(UiHost& host, const std::string&)
    : _host(host), _state(host, host.app(), host.routeArgument().value_or(0)) {
  setTitle(DienstEditSeiteState::kTitel);
  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(20);
  _spalte.set_margin_bottom(24);

  _kopf.set_xalign(0);
  _kopf.set_line_wrap(true);
  _kopf.set_selectable(false);

  _gemeinde.signalGewaehlt().connect([this](std::int64_t nr) {
    if (!_zeichnet) _state.waehleGemeinde(nr);
  });
  _entgelt.signalGewaehlt().connect([this](std::int64_t nr) {
    if (!_zeichnet) _state.waehleEntgelt(nr);
  });
  _km = kmFeld(DienstEditSeiteState::kKmLabel);
  _bemerkung = bemerkungFeld(DienstEditSeiteState::kBemerkungLabel);
  _km->setNext(*_bemerkung);
  verbindeDienstFelder(_state, _zeichnet, _host.app().uhr(), _beginn, _ende, *_km, *_bemerkung);
  kirchenjahrZeile(_kirchenjahr);

  einzeiligeBeschriftung(_zuruecksetzen, DienstEditSeiteState::kZuruecksetzen, 'z');
  einzeiligeBeschriftung(_speichern, DienstEditSeiteState::kSpeichern, 's');
  _speichern.get_style_context()->add_class("orvel-gruen");
  _speichern.set_size_request(140, 60);
  _zuruecksetzen.set_size_request(-1, 60);
  _zuruecksetzen.signal_clicked().connect([this] {
    // A text that was no date goes with the rest.
    for (DatumZeitFeld* feld : {&_beginn, &_ende}) feld->eingabeVerwerfen();
    _state.zuruecksetzen();
  });
  _speichern.signal_clicked().connect([this] {
    eingabenUebernehmen({&_beginn, &_ende});
    _state.speichern();
  });
  setzeBeschriftung(_uebernehmen, DienstEditSeiteState::kUebernehmen, 'n');
  _uebernehmen.get_accessible()->set_name(DienstEditSeiteState::kUebernehmen);
  _uebernehmen.set_tooltip_text(
      "Ohne diesen Dienst zu ändern: ein neuer Dienst mit seinen "
      "Angaben, für heute, auf der Hauptseite");
  _uebernehmen.signal_clicked().connect([this] { _state.alsNeuenDienstUebernehmen(); });
  _knoepfe.set_hexpand(true);
  _knoepfe.set_halign(Gtk::ALIGN_CENTER);
  _knoepfe.pack_start(_uebernehmen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_zuruecksetzen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_speichern, Gtk::PACK_SHRINK);

  for (Gtk::Widget* w :
       std::initializer_list<Gtk::Widget*>{&_kopf, &_gemeinde, &_entgelt, &_beginn, &_kirchenjahr,
                                           &_ende, _km.get(), _bemerkung.get()}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  aktionsLeiste(_aktionen);
  _aktionen.pack_start(_knoepfe, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_aktionen, Gtk::PACK_SHRINK);
  signal_key_press_event().connect(sigc::mem_fun(*this, &DienstEditSeite::_onKey), false);
  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
}

void DienstEditSeite::_redraw() {
  _zeichnet = true;
  _kopf.set_text(_state.kopfText());

  std::vector<AuswahlEintrag> gemeinden, entgelte;
  for (const auto& g : _state.gemeindeListe())
    gemeinden.push_back({g.gemeindeId, g.name.value_or(""), std::nullopt, false});
  for (std::size_t i = 0; i < _state.entgelteListe().size(); ++i) {
    const auto& e = _state.entgelteListe()[i];
    entgelte.push_back({e.entgeltId, _state.entgeltText(i),
                        DienstEditSeiteState::gruppenFarbe(e.gruppe.value_or("")), false});
  }
  if (!gleich(gemeinden, _gemeindenGezeigt)) {
    _gemeinde.setEintraege(gemeinden);
    _gemeindenGezeigt = std::move(gemeinden);
  }
  if (!gleich(entgelte, _entgelteGezeigt)) {
    _entgelt.setEintraege(entgelte);
    _entgelteGezeigt = std::move(entgelte);
  }
  _gemeinde.setAuswahl(_state.gemeindeNr());
  _entgelt.setAuswahl(_state.entgeltNr());

  _beginn.setWert(_state.dienstBeginn());
  _ende.setBezugsBeginn(_state.dienstBeginn());
  _ende.setWert(_state.dienstEnde());
  _beginn.setValidator(_state.dienstBeginnValidator());
  const std::string tagName = _state.kirchenjahrText();
  _kirchenjahr.set_text(tagName);
  zeigeWenn(_kirchenjahr, !tagName.empty());
  _ende.setValidator(_state.dienstEndeValidator());
  if (_km->text() != _state.kmText()) _km->setText(_state.kmText());
  _km->setValidator(_state.kmValidator());
  if (_bemerkung->text() != _state.bemerkungText()) _bemerkung->setText(_state.bemerkungText());
  _zeichnet = false;
}

bool DienstEditSeite::_onKey(GdkEventKey* event) {
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  // Ctrl+Enter as well: Enter itself breaks lines in the remark, the last field.
  const bool strgS = (event->keyval == GDK_KEY_s || event->keyval == GDK_KEY_S);
  const bool strgEnter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
  if ((strgS || strgEnter) && mods == GDK_CONTROL_MASK) {
    eingabenUebernehmen({&_beginn, &_ende});
    _state.speichern();
    return true;
  }
  return false;
}

void DienstEditSeite::onShown() { _gemeinde.fokussieren(); }

}  // namespace orvel
