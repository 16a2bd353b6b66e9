/*
 * Builds and runs a master-data form around a state object that the derived form supplies. The
 * derived constructor calls _baueFelder first, then packs fields and its own widgets in the wanted
 * order, then the buttons, and _starte last. Typed text goes through _setFeldText to the form, and
 * _redraw brings texts, errors and icons back by the same field index. Packing also records the
 * order in which Enter moves on.
 */
#include "screens/stammdaten/stammdaten_form_seite.h"

#include <stdexcept>
#include <utility>

#include "widgets/aktions_leiste.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

StammdatenFormSeite::StammdatenFormSeite(UiHost& host, const std::string& titel) : _host(host) {
  setTitle(titel);
  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(20);
  _spalte.set_margin_bottom(24);
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  // Keeps the focused field in view while Tab or Enter walks down a long form.
  _spalte.set_focus_vadjustment(_scroller.get_vadjustment());
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  aktionsLeiste(_aktionen);
  pack_start(_aktionen, Gtk::PACK_SHRINK);
  // A key press travels up from the focused control to this page; `false` connects the handler
  // ahead of the page's default one.
  signal_key_press_event().connect(sigc::mem_fun(*this, &StammdatenFormSeite::_onKey), false);
}

// Keeps a pointer to `state` without owning it, so the state must live as long as the page's
// handlers can run.
void StammdatenFormSeite::_baueFelder(StammdatenFormState& state,
                                      std::span<const FeldBeschreibung> felder,
                                      std::vector<FeldArt> arten) {
  _state = &state;
  _arten = std::move(arten);
  // Fields and kinds are matched by index: five descriptions with four kinds throw here, before a
  // field is built.
  if (_arten.size() != felder.size()) {
    throw std::invalid_argument("Jedes Feld des Formulars braucht seine Art");
  }
  for (std::size_t i = 0; i < felder.size(); ++i) {
    const FeldBeschreibung& beschreibung = felder[i];
    const FeldArt& art = _arten[i];
    TextFeldOptionen optionen;
    optionen.label = beschreibung.label;
    optionen.icon = art.icon;
    optionen.zeilen = beschreibung.zeilen;
    optionen.maxLaenge = beschreibung.maxLaenge;
    // The description may have a null hint, and a std::string must not be made from a null
    // pointer.
    optionen.hinweis = beschreibung.hinweis ? beschreibung.hinweis : "";
    optionen.zweck = art.zweck;
    optionen.eingabeHinweise = art.hinweise;
    optionen.nurZiffern = art.nurZiffern;
    optionen.formatierer = art.formatierer;
    auto feld = std::make_unique<TextFeld>(std::move(optionen));
    // The handler looks the field up by index when the signal comes, by which time it has been
    // moved into _felder.
    feld->signalChanged().connect([this, i] {
      if (!_zeichnet) _setFeldText(i, _felder[i]->text());
    });
    _felder.push_back(std::move(feld));
  }
}

// An end beyond the last field is cut off, so a too large `bis` is harmless.
void StammdatenFormSeite::_packeFelder(std::size_t von, std::size_t bis) {
  for (std::size_t i = von; i < bis && i < _felder.size(); ++i) {
    TextFeld& feld = *_felder[i];
    _spalte.pack_start(feld, Gtk::PACK_SHRINK);
    // Taken before the push, so it is the index of this field's own entry: with two entries
    // present it is 2, and Enter runs entry 3.
    const std::size_t position = _fokusFolge.size();
    // The reference stays valid when _felder grows, because the vector holds pointers and the
    // fields themselves do not move.
    _fokusFolge.push_back([&feld] { feld.fokussieren(); });
    // Only one-line fields report Enter; a text area takes it as a line break.
    feld.signalEnter().connect([this, position] { _weiter(position); });
  }
}

void StammdatenFormSeite::_packe(Gtk::Widget& widget, std::function<void()> fokus) {
  _spalte.pack_start(widget, Gtk::PACK_SHRINK);
  if (fokus) _fokusFolge.push_back(std::move(fokus));
}

void StammdatenFormSeite::_packeKnoepfe(bool mitCopyright) {
  setzeBeschriftung(_zuruecksetzen, StammdatenFormState::kZuruecksetzenText, 'Z');
  _speichernKnopf.get_style_context()->add_class("orvel-gruen");
  _zuruecksetzen.signal_clicked().connect([this] { _state->zuruecksetzen(); });
  _speichernKnopf.signal_clicked().connect([this] { _speichern(); });
  _knoepfe.set_hexpand(true);
  _knoepfe.set_halign(Gtk::ALIGN_CENTER);
  _knoepfe.pack_start(_zuruecksetzen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_speichernKnopf, Gtk::PACK_SHRINK);
  _aktionen.pack_start(_knoepfe, Gtk::PACK_EXPAND_WIDGET);
  if (mitCopyright) {
    _copyright.get_style_context()->add_class("orvel-copyright");
    _copyright.set_halign(Gtk::ALIGN_CENTER);
    _spalte.pack_start(_copyright, Gtk::PACK_SHRINK);
  }
}

// Needs the state set by _baueFelder. It must be called from the derived constructor, not the base
// one, because _redraw calls the pure virtual field functions. The handler is set first, so that
// redraws requested during initState reach the page.
void StammdatenFormSeite::_starte() {
  _host.setRedrawHandler([this] { _redraw(); });
  _state->initState();
  _redraw();
}

void StammdatenFormSeite::_redraw() {
  _zeichnet = true;
  const bool bearbeiten = _state->editModus();
  for (std::size_t i = 0; i < _felder.size(); ++i) {
    TextFeld& feld = *_felder[i];
    const std::string text = _feldText(i);
    // Setting an equal text would move the cursor to the end while the person types.
    if (feld.text() != text) feld.setText(text);
    feld.setValidator(_feldFehler(i));
    const FeldArt& art = _arten[i];
    feld.setIcon(bearbeiten && art.iconBearbeiten ? art.iconBearbeiten : art.icon);
  }
  // "Speichern" or "Aktualisieren": Alt and the first letter.
  const Glib::ustring speichern = _state->speichernText();
  setzeBeschriftung(_speichernKnopf, speichern, speichern[0]);
  _redrawZusatz();
  _zeichnet = false;
}

void StammdatenFormSeite::_speichern() {
  // If saving fails without an error on a field, the focus stays where it is.
  if (_state->speichern()) return;
  // The person lands on the first field that says what is wrong.
  for (std::size_t i = 0; i < _felder.size(); ++i) {
    if (_feldFehler(i)) {
      _felder[i]->fokussieren();
      return;
    }
  }
}

// With four entries, position 2 moves to entry 3, and position 3 saves.
void StammdatenFormSeite::_weiter(std::size_t position) {
  if (position + 1 < _fokusFolge.size()) {
    _fokusFolge[position + 1]();
  } else {
    _speichern();
  }
}

bool StammdatenFormSeite::_onKey(GdkEventKey* event) {
  // The mask drops Caps Lock and Num Lock from the comparison. Caps Lock still turns the key into
  // a capital S, hence both key values; Ctrl+Shift+S does not match.
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  if ((event->keyval == GDK_KEY_s || event->keyval == GDK_KEY_S) && mods == GDK_CONTROL_MASK) {
    _speichern();
    return true;
  }
  return false;
}

void StammdatenFormSeite::onShown() {
  if (!_felder.empty()) _felder.front()->fokussieren();
}

}  // namespace orvel
