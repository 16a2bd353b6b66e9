#include "snack_bar.h"

#include <cstdlib>

#include "screens/loeschen_rueckgaengig.h"
#include "util/heimordner_text.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

SnackBar::SnackBar() {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(150);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  // The space around the message is the message's own: a hidden bar takes none.
  _box.set_margin_top(kAbstand / 2);
  _box.set_margin_bottom(kAbstand / 2);
  _label.set_line_wrap(true);
  _label.set_max_width_chars(90);
  _label.set_xalign(0);
  _box.get_style_context()->add_class("orvel-snackbar");
  // Screen readers announce the message as it appears.
  _label.get_accessible()->set_role(Atk::ROLE_NOTIFICATION);
  _knopf.set_relief(Gtk::RELIEF_NONE);
  _knopf.set_valign(Gtk::ALIGN_CENTER);
  _knopf.get_style_context()->add_class("orvel-snackbar-aktion");
  _knopf.signal_clicked().connect(sigc::mem_fun(*this, &SnackBar::_aktionGewaehlt));
  _box.pack_start(_label, Gtk::PACK_EXPAND_WIDGET);
  _box.pack_end(_knopf, Gtk::PACK_SHRINK);
  _knopf.set_no_show_all(true);
  add(_box);
  set_reveal_child(false);
  set_no_show_all(false);
}

SnackBar::~SnackBar() { _timer.disconnect(); }

void SnackBar::show(const std::string& text) { _einreihen({text, std::nullopt, nullptr}); }

void SnackBar::show(const std::string& text, SnackBarAction aktion, const void* owner) {
  _einreihen({text, std::move(aktion), owner});
}

void SnackBar::zeigeVonSeite(const std::string& text, std::optional<SnackBarAction> aktion,
                             const void* owner) {
  _einreihen({text, std::move(aktion), owner, true});
}

void SnackBar::neueSeite() {
  std::erase_if(_queue, [](const Meldung& m) { return m.vonSeite; });
  if (_jetzt && _jetzt->vonSeite) _next();
}

std::string SnackBar::anzeigeText(const std::string& text) {
  const char* home = std::getenv("HOME");
  return home ? heimordnerAlsTilde(text, home) : text;
}

void SnackBar::_einreihen(Meldung meldung) {
  _history.push_back(meldung.text);
  _queue.push_back(std::move(meldung));
  if (!_timer.connected()) _next();
}

void SnackBar::vergissAktionenVon(const void* owner) {
  if (!owner) return;
  for (Meldung& m : _queue) {
    if (m.owner == owner) m.aktion.reset();
  }
  if (_jetzt && _jetzt->owner == owner && _jetzt->aktion) {
    _jetzt->aktion.reset();
    _knopf.hide();
  }
}

std::string SnackBar::currentText() const {
  return get_reveal_child() ? std::string(_label.get_text()) : std::string();
}

std::string SnackBar::currentActionLabel() const {
  return get_reveal_child() && _knopf.get_visible() && _jetzt && _jetzt->aktion
             ? _jetzt->aktion->label
             : std::string();
}

void SnackBar::_next() {
  _timer.disconnect();
  if (_queue.empty()) {
    _jetzt.reset();
    set_reveal_child(false);
    return;
  }
  _jetzt = std::move(_queue.front());
  _queue.pop_front();
  // Above the bar with the screen's buttons, never over it.
  const std::string text = anzeigeText(_jetzt->text);
  _label.set_text(text);
  _label.get_accessible()->set_name(text);
  show_all();
  if (_jetzt->aktion) {
    // Alt and the word's first letter press it ("Rückgängig": Alt+R); screen readers say the
    // word as given.
    const std::string& wort = _jetzt->aktion->label;
    setzeBeschriftung(_knopf, wort, wort.empty() ? 0 : Glib::ustring(wort)[0]);
    _knopf.get_accessible()->set_name(wort);
    _knopf.show();
  } else {
    _knopf.hide();
  }
  set_reveal_child(true);
  _timer = Glib::signal_timeout().connect(
      [this] {
        _next();
        return false;
      },
      _jetzt->aktion ? kDauerMitAktionMs : kDauerMs);
}

bool SnackBar::undo() {
  if (!get_reveal_child() || !_jetzt || !_jetzt->aktion) return false;
  if (_jetzt->aktion->label != kRueckgaengig) return false;
  _aktionGewaehlt();
  return true;
}

void SnackBar::_aktionGewaehlt() {
  if (!_jetzt || !_jetzt->aktion) return;
  // The message has done its job; the action may show a message of its own.
  auto ausfuehren = std::move(_jetzt->aktion->onActivate);
  _jetzt->aktion.reset();
  _knopf.hide();
  _next();
  if (ausfuehren) ausfuehren();
}

}  // namespace orvel
