#pragma once

#include <gtkmm.h>

#include <memory>
#include <set>
#include <string>

#include "abgleich_beobachter.h"
#include "app_zustand.h"
#include "dialoge/dialog_layer.h"
#include "navigator.h"
#include "progress_strip.h"
#include "sicherung/auto_sicherung.h"
#include "snack_bar.h"
#include "util/alive_guard.h"
#include "worker.h"

namespace orvel {

// The application root: screens, short messages, dialogs, the two themes and the route table.
class MyApp : public Gtk::Overlay {
 public:
  static constexpr const char* kAppTitle = "Orvel Dienst";
  static constexpr int kThemeWechselMs = 200;

  // Takes over the context the start-up made; every screen gets it from here.
  explicit MyApp(std::unique_ptr<AppZustand> app);
  ~MyApp() override;

  Navigator& navigator() { return *_navigator; }
  AppZustand& app() { return *_app; }
  SnackBar& snackBar() { return _snackBar; }
  DialogLayer& dialogs() { return _dialogs; }
  ProgressStrip& progressStrip() { return _fortschritt; }
  Worker& worker() { return _worker; }
  bool isDark() const { return _dark; }
  // Switches between the light and the dark theme (the desktop preference calls this).
  void setDark(bool dark);
  // What waits for the window's first frame: the message about unreadable settings and the
  // daily backup. The program's entry calls it once the first frame is on its way; the work
  // itself starts after that frame has been drawn.
  void nachErstemBild();
  bool sicherungLaeuft() const { return _autoSicherung.laeuft(); }
  // The keyboard shortcuts window (Ctrl+?); made when first asked for.
  Gtk::ShortcutsWindow& zeigeTastenkuerzel();

 private:
  void _followDesktopTheme();
  // The desktop's preference arrived: it counts where the settings say "Wie das System".
  void _desktopMeldet(bool dark);
  void _wendeThemaAn();
  void _starteAutoSicherung();
  void _applyPortalColorScheme(const Glib::VariantBase& value);
  bool _onKey(GdkEventKey* event);
  // Another computer deleted many services at once: asked in the window before they go here.
  void _frageAbgleich();

  // Declared first: the screens hold on to it until the navigator has gone.
  std::unique_ptr<AppZustand> _app;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack _stack;
  SnackBar _snackBar;
  DialogLayer _dialogs;
  ProgressStrip _fortschritt;
  // Outlives the screens, so that an export whose screen closed still finishes its file.
  Worker _worker{_fortschritt};
  std::unique_ptr<Navigator> _navigator;
  bool _dark = false;
  Subscription _einstellungenBeobachter;
  AutoSicherung _autoSicherung;
  std::unique_ptr<AbgleichBeobachter> _abgleich;
  // What the exchange had to say, each once as the program's own message.
  Subscription _abgleichHinweise;
  std::set<std::string> _gezeigteHinweise;
  bool _fragtAbgleich = false;
  sigc::connection _ersterDraw;
  std::unique_ptr<Gtk::ShortcutsWindow> _tastenkuerzel;
  Glib::RefPtr<Gio::DBus::Proxy> _portal;
  sigc::connection _gtkThemeWatch;
  // The theme name we set ourselves when turning "X-dark" into X with the dark variant.
  std::string _eigenerThemeName;
  // Asynchronous portal answers may arrive after the root is gone.
  AliveGuard _alive;
};

// The screen and title of every route, in one table.
std::vector<RouteDefinition> routenTabelle();

}  // namespace orvel
