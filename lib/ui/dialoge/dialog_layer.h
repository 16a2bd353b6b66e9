#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "widgets/fokus_merker.h"

namespace orvel {

// Modal dialogs drawn inside the window over a dimmed barrier: a click on the barrier or
// Escape dismisses them. No nested main loop: the answer arrives through a callback.
class DialogLayer : public Gtk::EventBox {
 public:
  DialogLayer();
  ~DialogLayer() override;

  // Shows a card with the title, the content and the buttons (in order). done receives the
  // index of the pressed button, or -1 when the dialog was dismissed.
  void open(const std::string& title, const std::string& content,
            const std::vector<std::string>& buttons, std::function<void(int)> done);
  // Shows any widget as a pop-up card (help texts) named `name` for screen readers; dismissed
  // like a dialog.
  void openWidget(Gtk::Widget& content, const std::string& name, std::function<void()> closed = {});
  bool isOpen() const { return _open; }
  void dismiss() { _finish(-1); }
  // The buttons of the open dialog, for keyboard focus and tests.
  std::vector<Gtk::Button*> buttons();

 private:
  void _finish(int index);
  void _clear();
  // Hands a widget of openWidget back to its owner (a screen's member).
  void _gibInhaltFrei();
  // The dialog is modal for the keyboard as well: Tab and the arrow keys stay on its buttons.
  bool _onKey(GdkEventKey* event);

  bool _open = false;
  Gtk::Box _card{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label _title;
  Gtk::Label _content;
  Gtk::Box _buttonRow{Gtk::ORIENTATION_HORIZONTAL, 8};
  // Weak: the widget belongs to a screen that may close while it is out of the dialog.
  GtkWidget* _custom = nullptr;
  std::function<void(int)> _done;
  std::function<void()> _closed;
  FokusMerker _fokusVorher;
};

// The one confirmation before every delete: "Abbruch" and "Löschen"; true only for "Löschen".
void loeschenJaNeinDialog(DialogLayer& layer, const std::string& title, const std::string& content,
                          std::function<void(bool)> done);

}  // namespace orvel
