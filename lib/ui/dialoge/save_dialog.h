#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "app_zustand.h"

namespace orvel {

// The desktop's save dialog, behind an interface so that tests can answer it.
class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  virtual void choose(Gtk::Window* parent, const std::string& title,
                      const std::string& suggestedName,
                      std::function<void(std::optional<std::string>)> done) = 0;
};

// Gtk::FileChooserNative: it uses the XDG desktop portal where the desktop offers one.
class NativeSaveDialog : public SaveDialog {
 public:
  // Starts in the folders the context names.
  explicit NativeSaveDialog(AppZustand& app) : _app(app) {}

  void choose(Gtk::Window* parent, const std::string& title, const std::string& suggestedName,
              std::function<void(std::optional<std::string>)> done) override;

 private:
  AppZustand& _app;
  Glib::RefPtr<Gtk::FileChooserNative> _chooser;
};

}  // namespace orvel
