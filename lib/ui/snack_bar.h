#pragma once

#include <gtkmm.h>

#include <deque>
#include <string>

namespace orvel {

// Short messages at the bottom of the window: text only, about four seconds each, one at a time.
class SnackBar : public Gtk::Revealer {
 public:
  static constexpr int kDauerMs = 4000;

  SnackBar();
  // The pending timer points at this bar; it must not fire after the bar is gone.
  ~SnackBar() override;
  void show(const std::string& text);
  // The message now on screen, or empty; for tests and assistive technology.
  std::string currentText() const;
  const std::vector<std::string>& history() const { return _history; }

 private:
  void _next();

  Gtk::Label _label;
  std::deque<std::string> _queue;
  std::vector<std::string> _history;
  sigc::connection _timer;
};

}  // namespace orvel
