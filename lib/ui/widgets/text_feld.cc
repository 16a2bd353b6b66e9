/*
 * Builds a labelled field and puts one of two input widgets behind a single API. The constructor
 * creates either _zeile or _bereich with its _rahmen; the other side stays null for good, so the
 * methods branch on _zeile. Edits of both kinds take the same path: refresh the counter, then emit
 * _geaendert. The entry enforces the length limit itself, while the text area relies on
 * _onBereichInsert, which _setztSelbst switches off for text set by the program. setValidator ends
 * by calling setHinweis, because the hint under a text area gives way to a message.
 */
#include "widgets/text_feld.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "util/code_points.h"
#include "widgets/nur_ziffern_regel.h"
#include "widgets/widget_stil.h"

namespace orvel {

TextFeld::TextFeld(TextFeldOptionen optionen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), _optionen(std::move(optionen)) {
  installiereWidgetStil();
  // Clamped before anything reads it: 0 becomes a one-line entry, 5 a text area of three lines.
  _optionen.zeilen = std::clamp(_optionen.zeilen, 1, 3);

  _beschriftung.set_text(_optionen.label);
  _beschriftung.set_xalign(0);
  _beschriftung.get_style_context()->add_class("orvel-feld-beschriftung");
  _beschriftung.set_visible(!_optionen.label.empty());
  // Keeps an empty label hidden, and free of its spacing, when a parent calls show_all.
  _beschriftung.set_no_show_all(_optionen.label.empty());
  pack_start(_beschriftung, Gtk::PACK_SHRINK);

  _icon.set_valign(_optionen.zeilen > 1 ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  _icon.set_margin_top(_optionen.zeilen > 1 ? 6 : 0);
  _reihe.pack_start(_icon, Gtk::PACK_SHRINK);
  setIcon(_optionen.icon);
  // The input widget has to exist before setHinweis and _aktualisiereZaehler run below, since both
  // reach into it.
  if (_optionen.zeilen == 1) {
    _baueZeile();
  } else {
    _baueBereich();
  }
  pack_start(_reihe, Gtk::PACK_SHRINK);

  _validator.set_xalign(0);
  _validator.set_line_wrap(true);
  _validator.get_style_context()->add_class("orvel-validator");
  // A show_all from outside must not reveal the message line; setValidator alone decides when it
  // is visible.
  _validator.set_no_show_all(true);
  _hinweis.set_xalign(0);
  _hinweis.get_style_context()->add_class("orvel-hinweis");
  _hinweis.set_no_show_all(true);
  _zaehler.get_style_context()->add_class("orvel-zaehler");
  _zaehler.set_no_show_all(true);
  _zaehler.set_visible(_optionen.maxLaenge > 0);
  _unten.pack_start(_validator, Gtk::PACK_EXPAND_WIDGET);
  _unten.pack_start(_hinweis, Gtk::PACK_EXPAND_WIDGET);
  _unten.pack_end(_zaehler, Gtk::PACK_SHRINK);
  pack_start(_unten, Gtk::PACK_SHRINK);
  setHinweis(_optionen.hinweis);
  _aktualisiereZaehler();
}

void TextFeld::_baueZeile() {
  auto formatierer = _optionen.formatierer;
  // A formatter given by the caller wins over nurZiffern.
  if (!formatierer && _optionen.nurZiffern) formatierer = std::make_shared<NurZiffernRegel>();
  _zeile = std::make_unique<FormatiertesEingabefeld>(std::move(formatierer));
  // The visible label is a separate widget, so the entry needs its own name for screen readers.
  _zeile->get_accessible()->set_name(_optionen.label);
  _beschriftung.set_mnemonic_widget(*_zeile);
  _zeile->set_hexpand(true);
  if (_optionen.maxLaenge > 0) _zeile->set_max_length(_optionen.maxLaenge);
  _zeile->set_input_purpose(_optionen.zweck);
  _zeile->set_input_hints(_optionen.eingabeHinweise);
  _zeile->set_activates_default(false);
  _zeile->signalGeaendert().connect([this] {
    _aktualisiereZaehler();
    _geaendert.emit();
  });
  _zeile->signal_activate().connect([this] {
    // The handlers run while the focus is still here. _naechstes is not owned, so the next field
    // must stay alive as long as Enter can be pressed in this one.
    _enter.emit();
    if (_naechstes) _naechstes->fokussieren();
  });
  _reihe.pack_start(*_zeile, Gtk::PACK_EXPAND_WIDGET);
}

void TextFeld::_baueBereich() {
  _bereich = std::make_unique<Gtk::TextView>();
  _bereich->get_accessible()->set_name(_optionen.label);
  _beschriftung.set_mnemonic_widget(*_bereich);
  _bereich->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab moves on to the next control instead of inserting a tab character.
  _bereich->set_accepts_tab(false);
  _bereich->set_input_purpose(_optionen.zweck);
  _bereich->set_input_hints(_optionen.eingabeHinweise);
  _bereich->set_left_margin(6);
  _bereich->set_right_margin(6);
  _bereich->set_top_margin(4);
  _bereich->set_bottom_margin(4);
  auto puffer = _bereich->get_buffer();
  // The C signal, because the limit has to insert through the caller's own iterator.
  g_signal_connect(puffer->gobj(), "insert-text", G_CALLBACK(&TextFeld::_onBereichInsert), this);
  puffer->signal_changed().connect([this] {
    _aktualisiereZaehler();
    _geaendert.emit();
  });

  _rahmen = std::make_unique<Gtk::ScrolledWindow>();
  _rahmen->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _rahmen->set_shadow_type(Gtk::SHADOW_IN);
  _rahmen->get_style_context()->add_class("orvel-mehrzeilig");
  _rahmen->add(*_bereich);
  _rahmen->set_hexpand(true);
  // Room for exactly the asked number of lines; more text scrolls.
  auto metriken = _bereich->get_pango_context()->get_metrics(
      _bereich->get_style_context()->get_font(Gtk::STATE_FLAG_NORMAL));
  // Pango measures in 1/1024 pixel: ascent 12288 plus descent 4096 gives 16 pixels, so three lines
  // ask for 3 * 16 + 10 = 58.
  const int zeilenHoehe = (metriken.get_ascent() + metriken.get_descent()) / PANGO_SCALE;
  _rahmen->set_min_content_height(_optionen.zeilen * zeilenHoehe + 10);
  _reihe.pack_start(*_rahmen, Gtk::PACK_EXPAND_WIDGET);
}

// Runs before GTK's own handler inserts the text. Returning early lets the insertion go ahead;
// stopping the emission prevents it. With a limit of 10 and 8 characters present, a paste of 5 is
// stopped and its first 2 are inserted instead.
void TextFeld::_onBereichInsert(GtkTextBuffer* puffer, GtkTextIter* an, const char* text,
                                int laenge, gpointer feld) {
  auto* self = static_cast<TextFeld*>(feld);
  if (self->_setztSelbst || self->_optionen.maxLaenge <= 0) return;
  const int frei = self->_optionen.maxLaenge - gtk_text_buffer_get_char_count(puffer);
  // laenge counts bytes, and a negative value means the text ends at its null byte; the limit
  // counts characters.
  const std::string_view einschub(text, laenge < 0 ? std::strlen(text) : std::size_t(laenge));
  if (utf8Length(einschub) <= frei) return;
  g_signal_stop_emission_by_name(puffer, "insert-text");
  // The value is negative when setText has stored more than the limit allows; then too nothing can
  // be added.
  if (frei <= 0) {
    self->_bereich->error_bell();
    return;
  }
  // Insert what still fits, as a one-line entry cuts an overlong paste. Inserting through the
  // caller's iterator keeps it valid for the caller.
  const std::size_t bytes = utf8ByteOffset(einschub, frei);
  // The call below emits insert-text again and comes back to this handler; the flag lets that
  // shortened text through.
  self->_setztSelbst = true;
  gtk_text_buffer_insert(puffer, an, einschub.data(), static_cast<int>(bytes));
  self->_setztSelbst = false;
}

std::string TextFeld::text() const {
  if (_zeile) return _zeile->text();
  return _bereich->get_buffer()->get_text();
}

void TextFeld::setText(const std::string& text) {
  if (_zeile) {
    _zeile->setText(text);
    return;
  }
  // Setting equal text again would emit a change and move the cursor, so it is skipped.
  if (_bereich->get_buffer()->get_text() == text) return;
  // set_text also goes through insert-text; the flag keeps the program's text from being cut at
  // the limit.
  _setztSelbst = true;
  _bereich->get_buffer()->set_text(text);
  _setztSelbst = false;
}

void TextFeld::setValidator(std::optional<std::string> meldung) {
  _meldung = std::move(meldung);
  _validator.set_text(_meldung.value_or(""));
  _validator.set_visible(_meldung.has_value());
  // The text area's border belongs to the surrounding scrolled window, so the error class goes
  // there rather than on the text view.
  Gtk::Widget& feld = _zeile ? static_cast<Gtk::Widget&>(*_zeile) : *_rahmen;
  if (_meldung) {
    feld.get_style_context()->add_class("error");
  } else {
    feld.get_style_context()->remove_class("error");
  }
  // Shows or hides the hint to suit the new _meldung, which therefore has to be stored first.
  setHinweis(_optionen.hinweis);
}

void TextFeld::setIcon(const std::string& iconName) {
  _optionen.icon = iconName;
  // Message and counter line up with the field, right of the icon.
  _unten.set_margin_start(iconName.empty() ? 0 : 24);
  if (iconName.empty()) {
    _icon.clear();
    _icon.hide();
    // Without this a later show_all would bring the empty icon and its spacing back.
    _icon.set_no_show_all(true);
    return;
  }
  _icon.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  _icon.set_no_show_all(false);
  _icon.show();
}

void TextFeld::setHinweis(const std::string& hinweis) {
  _optionen.hinweis = hinweis;
  if (_zeile) {
    _zeile->set_placeholder_text(hinweis);
    return;
  }
  // A text area has no placeholder: the hint stands under it unless a message does.
  _hinweis.set_text(hinweis);
  _hinweis.set_visible(!hinweis.empty() && !_meldung);
}

void TextFeld::setEndWidget(Gtk::Widget& widget) {
  widget.set_valign(Gtk::ALIGN_CENTER);
  // Packed from the end, so a second widget lands to the left of the first.
  _reihe.pack_end(widget, Gtk::PACK_SHRINK);
  widget.show();
}

void TextFeld::fokussieren() {
  if (_zeile) {
    _zeile->grab_focus();
  } else {
    _bereich->grab_focus();
  }
}

void TextFeld::_aktualisiereZaehler() {
  if (_optionen.maxLaenge <= 0) return;
  // Counts characters as the text area's limit does, so an umlaut adds one although it takes two
  // bytes.
  _zaehler.set_text(std::to_string(utf8Length(text())) + "/" + std::to_string(_optionen.maxLaenge));
}

}  // namespace orvel
