#pragma once

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_home.h"

namespace orvel::test {

// A desktop of the test's own for GIO's default programs: the system's shared data (MIME
// database, icons, schemas) without the system's programs, and stand-in programs the test
// registers in its private XDG_DATA_HOME. Call einrichten() before the toolkit starts, as
// GLib reads the data directories once.
class EigenerDesktop {
 public:
  static void einrichten() {
    namespace fs = std::filesystem;
    const fs::path share = testHome() / "systemdaten";
    fs::create_directories(share);
    for (const auto& eintrag : fs::directory_iterator("/usr/share")) {
      if (eintrag.path().filename() == "applications") continue;
      std::error_code egal;
      fs::create_directory_symlink(eintrag.path(), share / eintrag.path().filename(), egal);
    }
    g_setenv("XDG_DATA_DIRS", share.c_str(), TRUE);
  }

  // A program that writes each argument it is started with as a line into the returned file,
  // and is the default for the given types (MIME types or x-scheme-handler/...).
  static std::filesystem::path registriere(const std::string& name,
                                           const std::vector<std::string>& typen) {
    namespace fs = std::filesystem;
    const fs::path ordner = testHome() / "stellvertreter";
    fs::create_directories(ordner);
    const fs::path protokoll = ordner / (name + ".aufrufe");
    const fs::path skript = ordner / (name + ".sh");
    {
      std::ofstream aus(skript);
      aus << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << protokoll.string() << "'\n";
    }
    fs::permissions(skript, fs::perms::owner_all);
    const fs::path anwendungen = fs::path(g_getenv("XDG_DATA_HOME")) / "applications";
    fs::create_directories(anwendungen);
    std::string liste;
    for (const auto& typ : typen) liste += typ + ";";
    {
      std::ofstream aus(anwendungen / (name + ".desktop"));
      aus << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << skript.string()
          << " %u\nMimeType=" << liste << "\nNoDisplay=true\n";
    }
    const fs::path mimeapps = fs::path(g_getenv("XDG_CONFIG_HOME")) / "mimeapps.list";
    const bool neu = !fs::exists(mimeapps);
    std::ofstream aus(mimeapps, std::ios::app);
    if (neu) aus << "[Default Applications]\n";
    for (const auto& typ : typen) aus << typ << "=" << name << ".desktop\n";
    return protokoll;
  }

  // The arguments the program was started with so far.
  static std::vector<std::string> aufrufe(const std::filesystem::path& protokoll) {
    std::vector<std::string> zeilen;
    std::ifstream ein(protokoll);
    for (std::string zeile; std::getline(ein, zeile);) zeilen.push_back(zeile);
    return zeilen;
  }
};

}  // namespace orvel::test
