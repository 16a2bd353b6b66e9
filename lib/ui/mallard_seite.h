#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvel {

// One help page in Mallard, the help format of the desktop's help viewer, read into what the
// in-program help shows when there is no viewer: the same text, in plain blocks.
struct MallardSeite {
  // A link to another page or to a section of one: the bytes of the block's text that show it.
  struct Verweis {
    std::size_t anfang = 0;
    std::size_t laenge = 0;
    // The page's id, "#" and the section's id after it when it leads to a section.
    std::string ziel;
  };
  struct Block {
    enum class Art { ueberschrift, absatz, aufzaehlung, schritt, begriff, hinweis };
    Art art;
    std::string text;
    int nummer = 0;  // of a step, from 1
    std::vector<Verweis> verweise;
  };

  std::string id;
  std::string titel;
  std::string beschreibung;
  // Pages are shown in the order of this key (the page's sort title), the guide page first.
  std::string sortierung;
  bool istUebersicht = false;
  std::vector<Block> bloecke;
  // The titles of the page's sections by their ids, for links that lead to one.
  std::map<std::string, std::string> abschnitte;
  // The pages the page's information names as related ("seealso").
  std::vector<std::string> sieheAuch;

  // The page a link's target names.
  static std::string seitenId(const std::string& ziel);

  // Throws Glib::Error (Glib::MarkupError, Glib::FileError) when the file cannot be read.
  static MallardSeite lesen(const std::filesystem::path& datei);
  // Every page of the folder, the guide first, then by sortierung. A link without text of its own
  // shows the title of the page or section it leads to, as in the help viewer; related pages
  // end the page as "Siehe auch: …".
  static std::vector<MallardSeite> alleLesen(const std::filesystem::path& ordner);
};

}  // namespace orvel
