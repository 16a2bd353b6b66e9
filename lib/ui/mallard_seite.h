#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvel {

// One help page in Mallard, the help format of the desktop's help viewer, read into what the
// in-program help shows when there is no viewer: the same text, in plain blocks.
struct MallardSeite {
  struct Block {
    enum class Art { ueberschrift, absatz, aufzaehlung, schritt, begriff, hinweis };
    Art art;
    std::string text;
    int nummer = 0;  // of a step, from 1
  };

  std::string id;
  std::string titel;
  std::string beschreibung;
  // Pages are shown in the order of this key (the page's sort title), the guide page first.
  std::string sortierung;
  bool istUebersicht = false;
  std::vector<Block> bloecke;

  // Throws Glib::Error (Glib::MarkupError, Glib::FileError) when the file cannot be read.
  static MallardSeite lesen(const std::filesystem::path& datei);
  // Every page of the folder, the guide first, then by sortierung.
  static std::vector<MallardSeite> alleLesen(const std::filesystem::path& ordner);
};

}  // namespace orvel
