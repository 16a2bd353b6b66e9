#pragma once

#include <gtkmm.h>

#include <string>

namespace orvel {

class Navigator;

// A screen that the navigator shows. Its widget tree is the screen itself; the navigator adds
// the app bar with the back arrow for pushed screens and shows title().
class Screen : public Gtk::Box {
 public:
  Screen() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}
  ~Screen() override = default;

  // The app-bar title; screens whose title changes call titleChanged() afterwards.
  virtual std::string title() const { return _title; }
  void setTitle(const std::string& title) {
    _title = title;
    _titleChanged.emit();
  }
  sigc::signal<void()>& signalTitleChanged() { return _titleChanged; }

  // Extra widgets at the end of the app bar (info icons); empty by default.
  virtual Gtk::Widget* appBarActions() { return nullptr; }
  // The main screen draws its own app bar.
  virtual bool hasOwnAppBar() const { return false; }
  // Called once the screen is on top and shown: the place to grab the initial focus.
  virtual void onShown() {}
  // Escape pressed on this screen; return true when the screen used it (closing a drawer).
  virtual bool onEscape() { return false; }

 private:
  std::string _title;
  sigc::signal<void()> _titleChanged;
};

}  // namespace orvel
