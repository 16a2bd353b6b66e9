#include "widgets/formatiertes_eingabefeld.h"

#include <algorithm>
#include <utility>

#include "util/code_points.h"

namespace orvel {

namespace {

std::string ohneBereich(const std::string& text, int start, int ende) {
  const auto von = utf8ByteOffset(text, start);
  const auto bis = utf8ByteOffset(text, ende);
  return text.substr(0, von) + text.substr(bis);
}

std::string mitEinschub(const std::string& text, int position, const std::string& einschub) {
  const auto an = utf8ByteOffset(text, position);
  return text.substr(0, an) + einschub + text.substr(an);
}

std::string ersteZeichen(const std::string& text, int anzahl) {
  return text.substr(0, utf8ByteOffset(text, std::max(anzahl, 0)));
}

}  // namespace

FormatiertesEingabefeld::FormatiertesEingabefeld(
    std::shared_ptr<const TextInputFormatter> formatierer)
    : _formatierer(std::move(formatierer)) {
  // Before the default handlers: a refused edit must never reach the buffer.
  signal_insert_text().connect(sigc::mem_fun(*this, &FormatiertesEingabefeld::_onInsertText),
                               false);
  signal_delete_text().connect(sigc::mem_fun(*this, &FormatiertesEingabefeld::_onDeleteText),
                               false);
  signal_changed().connect(sigc::mem_fun(*this, &FormatiertesEingabefeld::_onChanged));
}

void FormatiertesEingabefeld::setFormatierer(
    std::shared_ptr<const TextInputFormatter> formatierer) {
  _formatierer = std::move(formatierer);
  _vorAuswahlErsatz.reset();
}

void FormatiertesEingabefeld::setText(const std::string& text) {
  _vorAuswahlErsatz.reset();
  if (_zeige(TextEditingValue::collapsed(text, utf8Length(text)))) _geaendert.emit();
}

TextEditingValue FormatiertesEingabefeld::wert() const {
  TextEditingValue wert;
  wert.text = get_text();
  const int cursor = get_position();
  int start = 0;
  int ende = 0;
  if (get_selection_bounds(start, ende) && start != ende) {
    wert.selectionBase = cursor == start ? ende : start;
    wert.selectionExtent = cursor;
  } else {
    wert.selectionBase = wert.selectionExtent = cursor;
  }
  return wert;
}

TextEditingValue FormatiertesEingabefeld::_formatiere(const TextEditingValue& alt,
                                                      TextEditingValue neu) const {
  TextEditingValue ergebnis = _formatierer->formatEditUpdate(alt, neu);
  const int grenze = get_max_length();
  if (grenze > 0 && utf8Length(ergebnis.text) > grenze) {
    // The formatter may lengthen the text (ß becomes SS in upper case); the limit still holds.
    ergebnis.text = ersteZeichen(ergebnis.text, grenze);
    ergebnis.selectionBase = std::min(ergebnis.selectionBase, grenze);
    ergebnis.selectionExtent = std::min(ergebnis.selectionExtent, grenze);
  }
  return ergebnis;
}

void FormatiertesEingabefeld::_onInsertText(const Glib::ustring& einschub, int* position) {
  if (_setztSelbst || !_formatierer) return;
  const std::string jetzt = get_text();
  const int laenge = utf8Length(jetzt);
  const TextEditingValue alt = _vorAuswahlErsatz ? *_vorAuswahlErsatz : wert();
  _vorAuswahlErsatz.reset();

  const int an = std::clamp(*position, 0, laenge);
  std::string neu = einschub;
  const int grenze = get_max_length();
  if (grenze > 0) neu = ersteZeichen(neu, grenze - laenge);  // as GTK cuts an overlong paste

  TextEditingValue ergebnis = alt;
  if (!neu.empty() || einschub.empty()) {
    ergebnis = _formatiere(
        alt, TextEditingValue::collapsed(mitEinschub(jetzt, an, neu), an + utf8Length(neu)));
  }
  g_signal_stop_emission_by_name(gobj(), "insert-text");
  _zeige(ergebnis);
  // GTK moves the cursor to *position once the handlers have run, which collapses a
  // selection; a key press puts it back afterwards (a refused key over a selection).
  *position = get_position();
  if (_inTastendruck && !ergebnis.isCollapsed()) _auswahlNachTaste = ergebnis;
  if (ergebnis.text != alt.text) _geaendert.emit();
}

void FormatiertesEingabefeld::_onDeleteText(int start, int ende) {
  if (_setztSelbst || !_formatierer) return;
  const TextEditingValue alt = wert();
  const int laenge = utf8Length(alt.text);
  if (ende < 0 || ende > laenge) ende = laenge;
  start = std::clamp(start, 0, ende);
  if (start == ende) return;
  if (!alt.isCollapsed() && start == alt.selectionStart() && ende == alt.selectionEnd()) {
    // An insert may follow (typing or pasting over the selection); the deletion is judged
    // together with it, or on its own in _onChanged when none follows.
    _vorAuswahlErsatz = alt;
    return;
  }
  const TextEditingValue ergebnis =
      _formatiere(alt, TextEditingValue::collapsed(ohneBereich(alt.text, start, ende), start));
  g_signal_stop_emission_by_name(gobj(), "delete-text");
  if (_zeige(ergebnis)) _geaendert.emit();
}

bool FormatiertesEingabefeld::on_key_press_event(GdkEventKey* event) {
  const bool warSchon = _inTastendruck;
  _inTastendruck = true;
  const bool behandelt = Gtk::Entry::on_key_press_event(event);
  _inTastendruck = warSchon;
  if (_inTastendruck) return behandelt;
  if (_vorAuswahlErsatz && _ersetzeAuswahlOhneEinschub()) _geaendert.emit();
  if (_auswahlNachTaste) {
    _zeige(*_auswahlNachTaste);
    _auswahlNachTaste.reset();
  }
  return behandelt;
}

void FormatiertesEingabefeld::_onChanged() {
  if (_setztSelbst) return;
  if (_vorAuswahlErsatz) {
    // Within a key press the character may still come; on_key_press_event finishes the edit.
    if (_inTastendruck || !_ersetzeAuswahlOhneEinschub()) return;
  }
  _geaendert.emit();
}

bool FormatiertesEingabefeld::_ersetzeAuswahlOhneEinschub() {
  // The selection was cut or deleted and nothing was inserted in its place.
  const TextEditingValue alt = *_vorAuswahlErsatz;
  _vorAuswahlErsatz.reset();
  const TextEditingValue ergebnis =
      _formatiere(alt, TextEditingValue::collapsed(get_text(), alt.selectionStart()));
  _zeige(ergebnis);
  return ergebnis.text != alt.text;
}

bool FormatiertesEingabefeld::_zeige(const TextEditingValue& wert) {
  const bool anders = get_text() != wert.text;
  _setztSelbst = true;
  if (anders) Gtk::Entry::set_text(wert.text);
  const int laenge = utf8Length(wert.text);
  const int extent = wert.selectionExtent < 0 ? laenge : std::min(wert.selectionExtent, laenge);
  const int base = wert.selectionBase < 0 ? extent : std::min(wert.selectionBase, laenge);
  if (base == extent) {
    set_position(extent);
  } else {
    select_region(base, extent);
  }
  _setztSelbst = false;
  return anders;
}

}  // namespace orvel
