#pragma once

#include <gtkmm.h>

#include <functional>

#include <deque>
#include <optional>
#include <string>

#include "screens/screen_host.h"

namespace orvel {

// Short messages at the bottom of the window, one at a time: text, and at most one button
// that acts on what the message tells about. A message with a button stays a little longer,
// so that there is time to reach it.
class SnackBar : public Gtk::Revealer {
 public:
  static constexpr int kDauerMs = 4000;
  static constexpr int kDauerMitAktionMs = 8000;
  // Between the message and what lies under it.
  static constexpr int kAbstand = 16;

  SnackBar();
  // The pending timer points at this bar; it must not fire after the bar is gone.
  ~SnackBar() override;
  void show(const std::string& text);
  // owner: whoever offers the button; vergissAktionenVon(owner) takes it away again.
  void show(const std::string& text, SnackBarAction aktion, const void* owner);
  // A message of a screen (owner: its host): it belongs to that screen and goes when another
  // screen opens over it.
  void zeigeVonSeite(const std::string& text, std::optional<SnackBarAction> aktion,
                     const void* owner);
  // Another screen opened: the messages of the screens below leave with them, on screen and
  // waiting. The program's own messages (a daily backup's) stay.
  void neueSeite();
  // The text as the message shows it: the home folder of a path as "~".
  static std::string anzeigeText(const std::string& text);
  // The owner's buttons disappear from the message on screen and from those still waiting:
  // what the button would act on is gone.
  void vergissAktionenVon(const void* owner);
  // The message now on screen, or empty; for tests and assistive technology.
  std::string currentText() const;
  // The label of the button now on screen as the action gives it (no mnemonic mark), or empty.
  std::string currentActionLabel() const;
  // Ctrl+Z: presses the button of the message now on screen only when it is "Rückgängig", so
  // that the key never opens a file or starts anything else; other buttons keep their own
  // mnemonics. False when no such button shows.
  bool undo();
  const std::vector<std::string>& history() const { return _history; }

 private:
  struct Meldung {
    std::string text;
    std::optional<SnackBarAction> aktion;
    const void* owner = nullptr;
    bool vonSeite = false;
  };

  void _einreihen(Meldung meldung);
  void _next();
  void _aktionGewaehlt();

  Gtk::Box _box{Gtk::ORIENTATION_HORIZONTAL, 16};
  Gtk::Label _label;
  Gtk::Button _knopf;
  std::optional<Meldung> _jetzt;
  std::deque<Meldung> _queue;
  std::vector<std::string> _history;
  sigc::connection _timer;
};

}  // namespace orvel
