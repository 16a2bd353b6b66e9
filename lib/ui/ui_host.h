#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app_zustand.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"

namespace orvel {

class Navigator;

// The window side of one open screen. Callbacks that outlive the screen (dialogs, closed
// routes) are dropped once the screen has closed, so they never reach a destroyed state.
class UiHost : public ScreenHost, public std::enable_shared_from_this<UiHost> {
 public:
  explicit UiHost(Navigator& navigator, std::optional<std::int64_t> argument = std::nullopt)
      : _navigator(navigator), _argument(argument) {}

  void setRedrawHandler(std::function<void()> handler) { _redraw = std::move(handler); }
  // For views: the window's dialogs and short messages.
  Navigator& navigator() { return _navigator; }
  // For views, to hand to their states: what the app shares, and the record the route was
  // opened for (none when it was opened without one).
  AppZustand& app();
  const std::optional<std::int64_t>& routeArgument() const { return _argument; }
  // The screen has closed: nothing reaches it any more, and its message buttons go away.
  void unmount();

  void redraw() override;
  void showSnackBar(const std::string& text) override;
  void showSnackBarWithAction(const std::string& text, SnackBarAction action) override;
  void push(Route route, std::function<void()> onClosed = {},
            std::optional<std::int64_t> argument = std::nullopt) override;
  void pushForResult(Route route, std::function<void(std::optional<std::int64_t>)> onClosed,
                     std::optional<std::int64_t> argument = std::nullopt) override;
  void pop() override;
  void popWithResult(std::int64_t result) override;
  void popAndPush(Route route) override;
  bool isMounted() const override { return _mounted; }
  void confirmDelete(const std::string& title, const std::string& content,
                     std::function<void(bool)> done) override;
  void chooseSavePath(const std::string& title, const std::string& suggestedName,
                      std::function<void(std::optional<std::string>)> done) override;
  void launchUrl(const std::string& uri) override;
  void chooseOpenPath(const std::string& title, const std::string& filterName,
                      const std::string& pattern,
                      std::function<void(std::optional<std::string>)> done) override;
  void chooseFolder(const std::string& title, const std::string& start,
                    std::function<void(std::optional<std::string>)> done) override;
  void ask(const std::string& title, const std::string& content,
           const std::vector<std::string>& buttons, std::function<void(int)> done) override;
  void openFile(const std::string& path,
                std::function<void(std::optional<std::string>)> done) override;
  void composeEmail(const std::string& address, const std::string& subject, const std::string& body,
                    const std::string& attachment,
                    std::function<void(std::optional<std::string>)> done) override;
  void showHelp() override;
  void printPdf(const std::string& path, const std::string& jobTitle,
                std::function<void(PrintResult)> done) override;
  // Also after the screen has closed: what the job wrote stays written, and its done decides
  // what still has somewhere to go.
  void runOnWorker(WorkerJob job) override;

 private:
  // Wraps a callback so that it runs only while this screen is still open.
  template <typename... Args>
  std::function<void(Args...)> _whileMounted(std::function<void(Args...)> f) {
    return _alive.wrap([this, f = std::move(f)](Args... args) {
      if (_mounted && f) f(args...);
    });
  }

  Navigator& _navigator;
  const std::optional<std::int64_t> _argument;
  AliveGuard _alive;
  bool _mounted = true;
  bool _redrawing = false;
  std::function<void()> _redraw;
};

}  // namespace orvel
