#pragma once

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen.h"
#include "ui_host.h"

namespace orvel {

class SnackBar;
class DialogLayer;
class SaveDialog;
class OpenDialog;
class Worker;

// Builds the screen of one route. The title is the one the route table gives (may be empty).
using ScreenFactory =
    std::function<std::unique_ptr<Screen>(UiHost& host, const std::string& title)>;

using ClosedHandler = std::function<void(std::optional<std::int64_t>)>;

// One row of the route table: the screen a route opens, and its app bar's title.
struct RouteDefinition {
  Route route;
  std::string title;
  ScreenFactory build;
};

// Named-route navigation: a stack of screens, the top one shown. Pushed screens get an app bar
// with a back arrow; closing a screen tells the one that opened it.
class Navigator {
 public:
  Navigator(Gtk::Stack& stack, SnackBar& snackBar, DialogLayer& dialogs, AppZustand& app,
            std::vector<RouteDefinition> routes);
  ~Navigator();

  void start(Route route);
  // The argument goes to the new screen's host (UiHost::routeArgument).
  void push(Route route, std::function<void()> onClosed,
            std::optional<std::int64_t> argument = std::nullopt);
  // onClosed gets the result the pushed screen closed with (none when closed without one).
  void pushForResult(Route route, ClosedHandler onClosed,
                     std::optional<std::int64_t> argument = std::nullopt);
  // Closes the screen of the given host, if it is the top one, with an optional result for
  // the screen that opened it.
  void pop(UiHost& host, std::optional<std::int64_t> result = std::nullopt);
  void popAndPush(UiHost& host, Route route);
  // The back arrow, Alt+Left or Escape on a pushed screen.
  bool back();
  bool escape();

  SnackBar& snackBar() { return _snackBar; }
  AppZustand& app() { return _app; }
  DialogLayer& dialogs() { return _dialogs; }
  Screen* top() const;
  // The route of the screen on top; none before the start.
  std::optional<Route> topRoute() const;
  std::size_t depth() const { return _entries.size(); }
  // The table's row of a route; none when the table gives it no screen.
  const RouteDefinition* route(Route route) const;

  // Hands addresses to the desktop; set by the app from the engine's URL launcher plug-in.
  std::function<bool(const std::string&)> urlLauncher;
  // The save dialog; replaced by tests.
  std::shared_ptr<SaveDialog> saveDialog;
  // The open dialog and folder chooser; replaced by tests.
  std::shared_ptr<OpenDialog> openDialog;
  // The window's worker for long work; without one it runs at once on the main loop.
  Worker* worker = nullptr;

 private:
  struct Entry {
    explicit Entry(Route r) : route(r) {}
    Route route;
    std::shared_ptr<UiHost> host;
    std::unique_ptr<Gtk::Box> page;
    Screen* screen = nullptr;
    std::unique_ptr<Gtk::Label> title;
    ClosedHandler onClosed;
    std::weak_ptr<UiHost> opener;
  };

  std::unique_ptr<Entry> _build(Route route, std::optional<std::int64_t> argument);
  void _show(Entry& entry);
  void _closeTop(bool runOnClosed, std::optional<std::int64_t> result = std::nullopt);

  Gtk::Stack& _stack;
  SnackBar& _snackBar;
  DialogLayer& _dialogs;
  AppZustand& _app;
  std::map<std::string, RouteDefinition, std::less<>> _routes;
  std::vector<std::unique_ptr<Entry>> _entries;
  int _pageCounter = 0;
};

}  // namespace orvel
