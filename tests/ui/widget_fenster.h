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

  // The visible widget of type T with the accessible name `name`.
  template <typename T>
  T* findeTyp(const std::string& name) {
    for (auto* w : findeAlle(name)) {
      if (auto* t = dynamic_cast<T*>(w)) return t;
    }
    return nullptr;
  }
};

}  // namespace orvel::test
