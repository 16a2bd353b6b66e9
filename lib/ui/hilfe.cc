#include "hilfe.h"

#include "assets.h"
#include "navigator.h"
#include "screens/routen.h"

namespace orvel {

namespace {

const std::filesystem::path kTeilpfad = std::filesystem::path("help") / "de" / Hilfe::kName;

// Where a help viewer looks for "help:orvel-dienst": help/<language>/<name> in the data folders.
std::optional<std::filesystem::path> installierteSeiten() {
  std::vector<std::string> ordner{Glib::get_user_data_dir()};
  for (const std::string& o : Glib::get_system_data_dirs()) ordner.push_back(o);
  for (const std::string& o : ordner) {
    const auto pfad = std::filesystem::path(o) / kTeilpfad;
    if (std::filesystem::exists(pfad / "index.page")) return pfad;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> Hilfe::seitenOrdner() {
  const auto daneben = datenVerzeichnis() / kTeilpfad;
  if (std::filesystem::exists(daneben / "index.page")) return daneben;
  return installierteSeiten();
}

bool Hilfe::_imBetrachter(Gtk::Window* fenster) {
  if (!installierteSeiten()) return false;
  const auto betrachter = Gio::AppInfo::get_default_for_uri_scheme("help");
  if (!betrachter) return false;
  Glib::RefPtr<Gio::AppLaunchContext> kontext;
  if (fenster && fenster->get_display()) {
    kontext = Glib::wrap(
        G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(fenster->get_display()->gobj())));
  } else {
    kontext = Gio::AppLaunchContext::create();
  }
  // The pages are German, whatever language the desktop speaks.
  kontext->setenv("LANGUAGE", "de");
  try {
    return betrachter->launch_uri(std::string("help:") + kName, kontext);
  } catch (const Glib::Error&) {
    return false;
  }
}

void Hilfe::zeige(Navigator& navigator, Gtk::Window* fenster) {
  if (_imBetrachter(fenster)) return;
  if (navigator.topRoute() == routen::kHilfe) return;
  navigator.push(routen::kHilfe, {});
}

}  // namespace orvel
