#include "snack_bar.h"

namespace orvel {

SnackBar::SnackBar() {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(150);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_margin_bottom(16);
  _label.set_line_wrap(true);
  _label.set_max_width_chars(90);
  _label.set_xalign(0);
  _label.get_style_context()->add_class("orvel-snackbar");
  // Screen readers announce the message as it appears.
  _label.get_accessible()->set_role(Atk::ROLE_NOTIFICATION);
  add(_label);
  set_reveal_child(false);
  set_no_show_all(false);
}

SnackBar::~SnackBar() { _timer.disconnect(); }

void SnackBar::show(const std::string& text) {
  _history.push_back(text);
  _queue.push_back(text);
  if (!_timer.connected()) _next();
}

std::string SnackBar::currentText() const {
  return get_reveal_child() ? std::string(_label.get_text()) : std::string();
}

void SnackBar::_next() {
  if (_queue.empty()) {
    set_reveal_child(false);
    return;
  }
  _label.set_text(_queue.front());
  _label.get_accessible()->set_name(_queue.front());
  _queue.pop_front();
  show_all();
  set_reveal_child(true);
  _timer = Glib::signal_timeout().connect(
      [this] {
        _next();
        return false;
      },
      kDauerMs);
}

}  // namespace orvel
