#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

namespace orvel {

// The strip above the short messages while long work runs: what runs, how far it is, and
// "Abbrechen". Shown by the Worker once the work takes longer than a moment.
class ProgressStrip : public Gtk::Revealer {
 public:
  static constexpr const char* kAbbrechen = "Abbrechen";
  static constexpr const char* kWirdAbgebrochen = "Wird abgebrochen …";

  ProgressStrip();

  void show(const std::string& label);
  // The share done, or none while the total is unknown (the bar then pulses).
  void update(std::optional<double> fraction);
  // "Abbrechen" was pressed: the work stops at its next check.
  void cancelling();
  void hide();
  bool showing() const { return get_reveal_child(); }

  sigc::signal<void>& signalCancel() { return _cancel; }
  Gtk::ProgressBar& bar() { return _bar; }

 private:
  Gtk::Box _box{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label _label;
  Gtk::ProgressBar _bar;
  Gtk::Button _knopf{kAbbrechen};
  sigc::signal<void> _cancel;
};

}  // namespace orvel
