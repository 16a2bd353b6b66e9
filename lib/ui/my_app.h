#pragma once

#include <gtkmm.h>

#include <memory>

#include "dialoge/dialog_layer.h"
#include "navigator.h"
#include "snack_bar.h"

namespace orvel {

// The application root: screens, short messages, dialogs, the two themes and the route table.
class MyApp : public Gtk::Overlay {
 public:
  static constexpr const char* kAppTitle = "Orvel Dienst";
  static constexpr int kThemeWechselMs = 200;

  MyApp();
  ~MyApp() override;

  Navigator& navigator() { return *_navigator; }
  SnackBar& snackBar() { return _snackBar; }
  DialogLayer& dialogs() { return _dialogs; }
  bool isDark() const { return _dark; }
  // Switches between the light and the dark theme (the desktop preference calls this).
  void setDark(bool dark);
  // The keyboard shortcuts window (Ctrl+?); made when first asked for.
  Gtk::ShortcutsWindow& zeigeTastenkuerzel();

 private:
  void _followDesktopTheme();
  void _applyPortalColorScheme(const Glib::VariantBase& value);
  bool _onKey(GdkEventKey* event);

  Gtk::Stack _stack;
  SnackBar _snackBar;
  DialogLayer _dialogs;
  std::unique_ptr<Navigator> _navigator;
  bool _dark = false;
  std::unique_ptr<Gtk::ShortcutsWindow> _tastenkuerzel;
  Glib::RefPtr<Gio::DBus::Proxy> _portal;
  sigc::connection _gtkThemeWatch;
  // The theme name we set ourselves when turning "X-dark" into X with the dark variant.
  std::string _eigenerThemeName;
  // Asynchronous portal answers may arrive after the root is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Route names and titles, in one table.
std::vector<Route> routenTabelle();

}  // namespace orvel
