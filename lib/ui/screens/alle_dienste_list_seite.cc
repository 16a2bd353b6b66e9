#include "screens/alle_dienste_list_seite.h"

#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

// A menu entry: its icon and its text side by side, the text also its accessible name. With a
// letter, Alt and that letter choose the entry while the menu is open.
void menueEintrag(Gtk::Button& knopf, const char* icon, const char* text, gunichar buchstabe = 0) {
  auto* reihe = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* bild = Gtk::make_managed<Gtk::Image>();
  bild->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  if (buchstabe != 0) {
    label->set_text_with_mnemonic(mitKuerzel(text, buchstabe));
    label->set_mnemonic_widget(knopf);
  }
  label->set_xalign(0);
  reihe->pack_start(*bild, Gtk::PACK_SHRINK);
  reihe->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  knopf.add(*reihe);
  knopf.set_relief(Gtk::RELIEF_NONE);
  knopf.get_accessible()->set_name(text);
}

// The first line of a text, without the line break.
std::string ersteZeile(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

AlleDiensteListSeite::AlleDiensteListSeite(UiHost& host, const std::string&)
    : _host(host),
      _state(host, host.app(), AlleDiensteListState::SpaeterLaden{}),
      _liste(KartenQuelle{[this](std::size_t i) { return _state.cardTitle(i); },
                          [this](std::size_t i) { return _state.cardSubtitle(i); },
                          [this](std::size_t i) { return _menueName(i); },
                          [this](std::size_t i) { return _state.monatsUeberschrift(i); }}) {
  TextFeldOptionen suche;
  suche.label = AlleDiensteListState::kSuchLabel;
  suche.zweck = Gtk::INPUT_PURPOSE_FREE_FORM;
  _suche = std::make_unique<TextFeld>(suche);
  auto* eingabe = _suche->eingabefeld();
  eingabe->set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  eingabe->set_icon_activatable(false, Gtk::ENTRY_ICON_SECONDARY);
  eingabe->get_style_context()->add_class("orvel-suchfeld");
  _suche->signalChanged().connect([this] {
    if (!_zeichnet) _state.setSuchText(_suche->text());
  });
  eingabe->signal_key_press_event().connect(
      sigc::mem_fun(*this, &AlleDiensteListSeite::_onSucheKey), false);
  _kopf.set_halign(Gtk::ALIGN_CENTER);
  _kopf.set_size_request(680, -1);
  _kopf.set_margin_top(12);
  _kopf.set_margin_bottom(4);
  _kopf.pack_start(*_suche, Gtk::PACK_SHRINK);

  _leer.set_halign(Gtk::ALIGN_CENTER);
  _leer.set_valign(Gtk::ALIGN_START);
  _leer.set_margin_top(32);
  _leer.get_style_context()->add_class("orvel-platzhalter");
  _inhalt.add(_leer, "leer");
  _inhalt.add(_liste, "liste");
  _inhalt.set_vexpand(true);
  // A stack switches only to children that are shown.
  _inhalt.show_all();
  _liste.signalMenue().connect(sigc::mem_fun(*this, &AlleDiensteListSeite::_oeffneMenue));
  _liste.signalSichtbarBis().connect([this](std::size_t bis) {
    _state.zeigeBis(bis);
    if (_state.weitereNoetig()) _planeLaden();
  });

  menueEintrag(_bearbeiten, "document-edit-symbolic", AlleDiensteListState::kMenuBearbeiten);
  menueEintrag(_uebernehmen, "edit-copy-symbolic", AlleDiensteListState::kMenuUebernehmen, 'n');
  menueEintrag(_loeschen, "edit-delete-symbolic", AlleDiensteListState::kMenuLoeschen);
  _loeschen.get_style_context()->add_class("destructive-action");
  _uebernehmen.signal_clicked().connect([this] {
    _menue.popdown();
    _state.alsNeuenDienstUebernehmen(_menueIndex);
  });
  _bearbeiten.signal_clicked().connect([this] {
    _menue.popdown();
    _state.bearbeiten(_menueIndex);
  });
  _loeschen.signal_clicked().connect([this] {
    _menue.popdown();
    _state.loeschen(_menueIndex);
  });
  _menueSpalte.set_border_width(6);
  _menueSpalte.pack_start(_bearbeiten, Gtk::PACK_SHRINK);
  _menueSpalte.pack_start(_uebernehmen, Gtk::PACK_SHRINK);
  _menueSpalte.pack_start(_loeschen, Gtk::PACK_SHRINK);
  _menueSpalte.show_all();
  _menue.add(_menueSpalte);
  _menue.set_position(Gtk::POS_BOTTOM);

  pack_start(_kopf, Gtk::PACK_SHRINK);
  pack_start(_inhalt, Gtk::PACK_EXPAND_WIDGET);
  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
  // With 100,000 entries reading the rows takes longer than a frame: the screen appears with
  // its search field first, the rows follow right after its first frame.
  _erstesBild = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        _erstesBild.disconnect();
        Glib::signal_idle().connect_once(
            sigc::mem_fun(*this, &AlleDiensteListSeite::_nachErstemBild));
        return false;
      },
      true);
}

void AlleDiensteListSeite::_nachErstemBild() { _state.ersteLadung(); }

void AlleDiensteListSeite::_planeLaden() {
  if (_ladenGeplant) return;
  _ladenGeplant = true;
  // Below the priority of drawing: each step's cards reach the screen before the next one.
  // Bound to the screen, so that it does not run after the screen is gone.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AlleDiensteListSeite::_ladenSchritt),
                                   Glib::PRIORITY_DEFAULT_IDLE);
}

void AlleDiensteListSeite::_ladenSchritt() {
  _ladenGeplant = false;
  _state.weitereLaden();
}

std::string AlleDiensteListSeite::_menueName(std::size_t index) const {
  // Unique enough to tell the cards apart when read out: what, where and when.
  std::string name = "Menü: ";
  for (char c : _state.cardTitle(index)) {
    if (c == '\n') {
      name += ", ";
    } else {
      name += c;
    }
  }
  return name + ", " + ersteZeile(_state.cardSubtitle(index));
}

void AlleDiensteListSeite::_redraw() {
  _zeichnet = true;
  if (title() != _state.titel()) setTitle(_state.titel());
  if (_suche->text() != _state.suchText()) _suche->setText(_state.suchText());
  // The rows behind the card indices have changed: a menu still open would act on another row.
  if (_menue.get_visible()) _menue.popdown();
  _liste.setAnzahl(_state.shownCount(), _state.monatsKoepfe());
  // Before the rows are read, and while a search still reads on, the list stays blank: "not
  // found" would flash up.
  const bool nichtGefunden = _state.istLeer() && _state.geladen() && !_state.weitereNoetig();
  _inhalt.set_visible_child(nichtGefunden ? static_cast<Gtk::Widget&>(_leer) : _liste);
  _zeichnet = false;
  if (_state.weitereNoetig()) _planeLaden();
}

void AlleDiensteListSeite::_oeffneMenue(std::size_t index, Gtk::Widget& knopf) {
  if (index >= _state.shownCount()) return;
  _menueIndex = index;
  _menue.set_relative_to(knopf);
  _menue.popup();
  _bearbeiten.grab_focus();
}

bool AlleDiensteListSeite::_onSucheKey(GdkEventKey* event) {
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  // From the search field straight into the cards.
  if (mods == 0 && (event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_Return ||
                    event->keyval == GDK_KEY_KP_Enter)) {
    if (_state.shownCount() > 0) _liste.fokussiere(0);
    return true;
  }
  return false;
}

void AlleDiensteListSeite::onShown() { _suche->fokussieren(); }

}  // namespace orvel
