/*
 * Shows one running job as a label, a bar and a cancel button. show() resets all three before it
 * reveals the strip, so nothing is left over from the previous job; update() then moves or pulses
 * the bar until hide(). The button only emits a signal, and stopping the work is up to the
 * listener.
 */
#include "progress_strip.h"

namespace orvel {

ProgressStrip::ProgressStrip() {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(150);
  _box.get_style_context()->add_class("orvel-fortschritt");
  _box.set_margin_top(8);
  _box.set_margin_bottom(8);
  _box.set_margin_start(16);
  _box.set_margin_end(16);
  _label.set_xalign(0);
  _bar.set_valign(Gtk::ALIGN_CENTER);
  _bar.set_hexpand(true);
  _bar.get_accessible()->set_name("Fortschritt");
  _label.set_mnemonic_widget(_bar);
  _knopf.signal_clicked().connect([this] { _cancel.emit(); });
  _box.pack_start(_label, Gtk::PACK_SHRINK);
  _box.pack_start(_bar, Gtk::PACK_EXPAND_WIDGET);
  _box.pack_end(_knopf, Gtk::PACK_SHRINK);
  add(_box);
  set_reveal_child(false);
  // Out of the window, and of what a screen reader lists, while nothing runs.
  _box.show_all();
  // Must follow _box.show_all(). From now on a show_all() on a parent passes the strip by.
  set_no_show_all(true);
  Gtk::Revealer::hide();
}

void ProgressStrip::show(const std::string& label) {
  _label.set_text(label);
  _knopf.set_sensitive(true);
  _bar.set_fraction(0);
  Gtk::Revealer::show();
  set_reveal_child(true);
}

void ProgressStrip::update(std::optional<double> fraction) {
  if (fraction) {
    _bar.set_fraction(*fraction);
  } else {
    _bar.pulse();
  }
}

void ProgressStrip::cancelling() {
  _label.set_text(kWirdAbgebrochen);
  _knopf.set_sensitive(false);
}

void ProgressStrip::hide() {
  set_reveal_child(false);
  Gtk::Revealer::hide();
}

}  // namespace orvel
