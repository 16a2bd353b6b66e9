/*
 * Installs one stylesheet for the shared widgets on the default screen, once per process. Its
 * rules take effect through class names that the widgets add to themselves, so a renamed class has
 * to change in both places.
 */
#include "widgets/widget_stil.h"

#include <gtkmm.h>

namespace orvel {

namespace {
constexpr const char* kWidgetStil = R"css(
.orvel-umrandet {
  border: 1px solid alpha(currentColor, 0.35); border-radius: 4px; padding: 2px 4px;
}
.orvel-umrandet button.flat { border-radius: 2px; }
.orvel-feld-beschriftung { font-size: 9pt; opacity: 0.8; }
.orvel-feld-wert { font-size: 11pt; }
.orvel-zaehler { font-size: 9pt; opacity: 0.8; }
.orvel-hinweis { opacity: 0.8; }
.orvel-validator { color: #d32f2f; font-size: 9pt; }
.orvel-mehrzeilig textview, .orvel-mehrzeilig textview text { background-color: transparent; }
.orvel-blase { padding: 12px; }
)css";
}  // namespace

void installiereWidgetStil() {
  static bool installiert = false;
  if (installiert) return;
  auto screen = Gdk::Screen::get_default();
  // With no display yet the flag stays unset, so a later call tries again.
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kWidgetStil);
  // One step below the app's own sheet, so that a screen can still override a widget's look.
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION - 1);
  // Set only after the sheet is in place: if loading throws, the next call starts over.
  installiert = true;
}

}  // namespace orvel
