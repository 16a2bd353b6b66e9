/*
 * Resolves shipped files against one folder kept for the whole process. Until that folder is set
 * it is empty, so paths stay relative to the working directory.
 */
#include "assets.h"

#include <fstream>
#include <sstream>

namespace orvel {

namespace {
std::filesystem::path& verzeichnis() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

void setDatenVerzeichnis(const std::filesystem::path& dir) { verzeichnis() = dir; }

const std::filesystem::path& datenVerzeichnis() { return verzeichnis(); }

std::filesystem::path assetPfad(const std::string& relativ) { return verzeichnis() / relativ; }

std::string ladeAssetText(const std::string& relativ) {
  const auto pfad = assetPfad(relativ);
  std::ifstream in(pfad, std::ios::binary);
  if (!in) throw AssetFehler("Die Programmdatei " + pfad.string() + " fehlt oder ist nicht lesbar.");
  std::ostringstream text;
  // An empty file sets a fail flag on `text` only and gives an empty string.
  text << in.rdbuf();
  if (in.bad()) throw AssetFehler("Die Programmdatei " + pfad.string() + " ist nicht lesbar.");
  return text.str();
}

}  // namespace orvel
