#pragma once

#include <gtkmm.h>

namespace orvel {

// Remembers which widget had the keyboard focus before something took it (a drawer, an
// in-window dialog), to hand it back when that closes. The reference is weak: a widget
// destroyed in between is forgotten, never dangling.
class FokusMerker {
 public:
  FokusMerker() = default;
  FokusMerker(const FokusMerker&) = delete;
  FokusMerker& operator=(const FokusMerker&) = delete;
  ~FokusMerker() { vergiss(); }

  // The focus widget of the window `imFenster` belongs to; nothing when it lies inside
  // `ausser` (the thing that takes the focus now) or when there is none.
  void merke(Gtk::Widget& imFenster, const Gtk::Widget* ausser = nullptr);
  // Gives the focus back if that widget can still take it; true when it did.
  bool gibZurueck();
  void vergiss();

 private:
  GtkWidget* _widget = nullptr;
};

// Gives the widget the keyboard focus as soon as it is on screen: at once when it is mapped,
// else when it gets mapped. GTK delivers key events to the focus widget and refuses (with a
// critical) one that is not realized yet, as the release of the key that just opened a drawer.
void fokusSobaldGezeigt(Gtk::Widget& widget);

}  // namespace orvel
