/*
 * Notes the focused widget in a weak GObject pointer, which becomes null when the widget goes
 * away, and returns the focus later. merke replaces an older note, and gibZurueck uses the note up
 * even if it fails.
 */
#include "widgets/fokus_merker.h"

#include <memory>

namespace orvel {

void FokusMerker::merke(Gtk::Widget& imFenster, const Gtk::Widget* ausser) {
  auto* fenster = dynamic_cast<Gtk::Window*>(imFenster.get_toplevel());
  Gtk::Widget* fokus = fenster ? fenster->get_focus() : nullptr;
  // Returning here leaves an earlier note in place.
  if (!fokus || (ausser && (fokus == ausser || fokus->is_ancestor(const_cast<Gtk::Widget&>(*ausser))))) return;
  vergiss();
  _widget = fokus->gobj();
  g_object_add_weak_pointer(G_OBJECT(_widget), reinterpret_cast<gpointer*>(&_widget));
}

bool FokusMerker::gibZurueck() {
  GtkWidget* w = _widget;
  vergiss();
  if (!w || !gtk_widget_is_visible(w) || !gtk_widget_is_sensitive(w)) return false;
  gtk_widget_grab_focus(w);
  return gtk_widget_has_focus(w);
}

void fokusSobaldGezeigt(Gtk::Widget& widget) {
  if (widget.get_mapped()) {
    widget.grab_focus();
    return;
  }
  // The handler must disconnect itself, but its connection exists only once connect has returned;
  // both therefore share it.
  auto verbindung = std::make_shared<sigc::connection>();
  *verbindung = widget.signal_map().connect([&widget, verbindung] {
    verbindung->disconnect();
    widget.grab_focus();
  });
}

void FokusMerker::vergiss() {
  if (!_widget) return;
  g_object_remove_weak_pointer(G_OBJECT(_widget), reinterpret_cast<gpointer*>(&_widget));
  _widget = nullptr;
}

}  // namespace orvel
