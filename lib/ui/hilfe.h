#pragma once

#include <gtkmm.h>

#include <filesystem>
#include <optional>

namespace orvel {

class Navigator;

// The program's help: its pages in the desktop's help viewer where one is registered for
// "help:" addresses and the pages are installed where it looks; else the in-program page.
class Hilfe {
 public:
  static constexpr const char* kName = "orvel-dienst";

  static void zeige(Navigator& navigator, Gtk::Window* fenster);
  // The folder with the pages: beside the program first (a build that is not installed), then
  // where the package installs them.
  static std::optional<std::filesystem::path> seitenOrdner();

 private:
  static bool _imBetrachter(Gtk::Window* fenster);
};

}  // namespace orvel
