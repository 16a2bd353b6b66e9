#pragma once

#include <gtkmm.h>

#include <initializer_list>

#include "ui_harness.h"

namespace orvel::test {

// Widgets under test in a window of their own, without the app around them.
class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Pop-ups open and close at once instead of being animated.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  // Puts the widgets one below the other into a fresh window and shows it.
  Gtk::Box& zeige(std::initializer_list<Gtk::Widget*> widgets) {
    fenster = std::make_unique<Gtk::Window>();
    fenster->set_default_size(700, 600);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_border_width(16);
    for (auto* w : widgets) box->pack_start(*w, Gtk::PACK_SHRINK);
    fenster->add(*box);
    fenster->show_all();
    pump(100);
    return *box;
  }

  // A click with the first mouse button at (x, y) in the widget's own coordinates: the pointer
  // moves there, presses and releases, as GDK reports it from the X server.
  void klickeBei(Gtk::Widget& widget, int x, int y) {
    auto alloc = widget.get_allocation();
    GdkWindow* ziel = widget.get_window()->gobj();
    int zx = alloc.get_x() + x;
    int zy = alloc.get_y() + y;
    // A widget with an input window of its own (a label with links) gets the events there.
    for (GList* l = gdk_window_peek_children(ziel); l; l = l->next) {
      gpointer besitzer = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(l->data), &besitzer);
      if (besitzer == widget.gobj()) {
        int wx = 0;
        int wy = 0;
        gdk_window_get_position(GDK_WINDOW(l->data), &wx, &wy);
        ziel = GDK_WINDOW(l->data);
        zx -= wx;
        zy -= wy;
        break;
      }
    }
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    for (auto type : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(ziel));
        event->motion.send_event = TRUE;
        event->motion.time = GDK_CURRENT_TIME;
        event->motion.x = zx;
        event->motion.y = zy;
      } else {
        event->button.window = GDK_WINDOW(g_object_ref(ziel));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = zx;
        event->button.y = zy;
        event->button.button = 1;
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
      }
      gdk_event_set_device(event, gdk_seat_get_pointer(seat));
      gtk_main_do_event(event);
      gdk_event_free(event);
      pump(10);
    }
  }
};

}  // namespace orvel::test
