#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "app_zustand.h"

namespace orvel {

// The desktop's open dialog and folder chooser, behind an interface so that tests can answer.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // One kind of file: `pattern` ("*.db") shown as `filterName`.
  virtual void chooseFile(Gtk::Window* parent, const std::string& title,
                          const std::string& filterName, const std::string& pattern,
                          std::function<void(std::optional<std::string>)> done) = 0;
  virtual void chooseFolder(Gtk::Window* parent, const std::string& title, const std::string& start,
                            std::function<void(std::optional<std::string>)> done) = 0;
};

// Gtk::FileChooserNative: it uses the XDG desktop portal where the desktop offers one.
class NativeOpenDialog : public OpenDialog {
 public:
  // Starts in the folders the context names.
  explicit NativeOpenDialog(AppZustand& app) : _app(app) {}

  void chooseFile(Gtk::Window* parent, const std::string& title, const std::string& filterName,
                  const std::string& pattern,
                  std::function<void(std::optional<std::string>)> done) override;
  void chooseFolder(Gtk::Window* parent, const std::string& title, const std::string& start,
                    std::function<void(std::optional<std::string>)> done) override;

 private:
  void _zeige(Gtk::Window* parent, std::function<void(std::optional<std::string>)> done);

  AppZustand& _app;
  Glib::RefPtr<Gtk::FileChooserNative> _chooser;
};

}  // namespace orvel
