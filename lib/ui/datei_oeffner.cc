#include "datei_oeffner.h"

#include <gio/gio.h>

namespace orvel {

std::optional<std::string> oeffneMitStandardprogramm(Gtk::Window* fenster,
                                                     const std::string& pfad) {
  const Glib::RefPtr<Gio::File> datei = Gio::File::create_for_path(pfad);
  if (!datei->query_exists()) return std::string("Die Datei ist nicht mehr da.");
  GError* fehler = nullptr;
  if (gtk_show_uri_on_window(fenster ? fenster->gobj() : nullptr, datei->get_uri().c_str(),
                             GDK_CURRENT_TIME, &fehler)) {
    return std::nullopt;
  }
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
