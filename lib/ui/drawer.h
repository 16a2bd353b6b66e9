#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/fokus_merker.h"

namespace orvel {

// A navigation drawer that slides in over the screen from the left or the right edge, with a
// header, items (some disabled), dividers and a footer. A click beside it or Escape closes it.
class Drawer : public Gtk::Overlay {
 public:
  enum class Side { Left, Right };

  struct Header {
    std::string picture;   // picture file; empty for none
    int pictureSize = 70;  // diameter of the round picture
    std::string name;
    std::string mail;
  };

  struct Item {
    std::string text;
    std::string icon;             // icon name or picture file (ending .png)
    std::string highlightedIcon;  // icon name while highlighted
    bool enabled = true;
    bool dividerBefore = false;
  };

  // The screen's content goes into this overlay's main child; the drawers lie above it.
  explicit Drawer(Gtk::Widget& content);

  // Once per side. The drawer's widgets (with the header picture) are made when it first
  // opens; a program start that never opens it does not pay for them.
  void setPanel(Side side, const Header& header, const std::vector<Item>& items,
                const std::string& footer, std::function<void(int index)> chosen);
  void open(Side side);
  void close(Side side);
  bool isOpen(Side side) const;
  bool closeOpen();
  void highlight(Side side, int index);
  // Called when the person closed a drawer by a click beside it.
  std::function<void()> onClosedByUser;

 private:
  struct Panel {
    Gtk::Revealer revealer;
    Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 0};
    Gtk::ListBox list;
    std::vector<Item> items;
    std::vector<Gtk::Image*> icons;
    Gtk::Image* headerPicture = nullptr;
    std::function<void(int)> chosen;
    int highlighted = 0;
    Header header;
    std::string footer;
    bool built = false;
  };

  Panel& _panel(Side side) { return side == Side::Left ? _left : _right; }
  const Panel& _panel(Side side) const { return side == Side::Left ? _left : _right; }
  void _updateBarrier();
  void _setIcon(Panel& l, int index);
  void _build(Side side);
  // Pictures again at the window's new scale (moved to a screen with another density).
  void _reloadPictures();
  // The keyboard focus goes back where it was before a drawer opened: a hidden drawer must
  // not keep it, or the window's keys (F9, Tab) would reach nothing.
  void _returnFocus();

  Gtk::EventBox _barrier;
  Panel _left, _right;
  FokusMerker _focusBefore;
};

}  // namespace orvel
