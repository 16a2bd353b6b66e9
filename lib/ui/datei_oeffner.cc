#include "datei_oeffner.h"

#include <gio/gio.h>

namespace orvel {

std::optional<std::string> oeffneMitStandardprogramm(Gtk::Window* fenster,
                                                     const std::string& pfad) {
  const Glib::RefPtr<Gio::File> datei = Gio::File::create_for_path(pfad);
  if (!datei->query_exists()) return std::string("Die Datei ist nicht mehr da.");
  // GIO itself rather than gtk_show_uri_on_window: with a parent window GTK hands the address
  // on without waiting, and a missing program would go unnoticed.
  GAppLaunchContext* kontext = nullptr;
  if (fenster && fenster->get_display()) {
    kontext =
        G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(fenster->get_display()->gobj()));
  }
  GError* fehler = nullptr;
  const bool gestartet =
      g_app_info_launch_default_for_uri(datei->get_uri().c_str(), kontext, &fehler);
  if (kontext) g_object_unref(kontext);
  if (gestartet) return std::nullopt;
  std::string grund;
  // GLib says "not supported" when no program is registered for the type.
  if (g_error_matches(fehler, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED) ||
      g_error_matches(fehler, G_IO_ERROR, G_IO_ERROR_NOT_FOUND)) {
    grund = "Für diesen Dateityp ist kein Programm eingerichtet.";
  } else {
    grund = fehler && fehler->message ? fehler->message : "Unbekannter Fehler.";
  }
  g_clear_error(&fehler);
  return grund;
}

}  // namespace orvel
