#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/screen_host.h"

namespace orvel {

class Navigator;

// The window side of one open screen. Callbacks that outlive the screen (dialogs, closed
// routes) are dropped once the screen has closed, so they never reach a destroyed state.
class UiHost : public ScreenHost, public std::enable_shared_from_this<UiHost> {
 public:
  explicit UiHost(Navigator& navigator) : _navigator(navigator) {}

  void setRedrawHandler(std::function<void()> handler) { _redraw = std::move(handler); }
  // For views: the window's dialogs and short messages.
  Navigator& navigator() { return _navigator; }
  // The screen has closed: nothing reaches it any more, and its message buttons go away.
  void unmount();

  void redraw() override;
  void showSnackBar(const std::string& text) override;
  void showSnackBarWithAction(const std::string& text, SnackBarAction action) override;
  void push(const std::string& route, std::function<void()> onClosed = {}) override;
  void pop() override;
  void popAndPush(const std::string& route) override;
  bool isMounted() const override { return _mounted; }
  void confirmDelete(const std::string& title, const std::string& content,
                     std::function<void(bool)> done) override;
  void chooseSavePath(const std::string& title, const std::string& suggestedName,
                      std::function<void(std::optional<std::string>)> done) override;
  void launchUrl(const std::string& uri) override;
  void openFile(const std::string& path,
                std::function<void(std::optional<std::string>)> done) override;
  void showHelp() override;
  void printPdf(const std::string& path, const std::string& jobTitle,
                std::function<void(PrintResult)> done) override;

 private:
  // Wraps a callback so that it runs only while this screen is still open.
  template <typename... Args>
  std::function<void(Args...)> _whileMounted(std::function<void(Args...)> f) {
    std::weak_ptr<UiHost> weak = shared_from_this();
    return [weak, f = std::move(f)](Args... args) {
      auto self = weak.lock();
      if (self && self->_mounted && f) f(args...);
    };
  }

  Navigator& _navigator;
  bool _mounted = true;
  bool _redrawing = false;
  std::function<void()> _redraw;
};

}  // namespace orvel
