#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvel {

// The folder that holds "assets/" and "bilder/". The program sets it once at start-up from
// the engine's project; tests point it at the source tree.
void setDatenVerzeichnis(const std::filesystem::path& dir);
const std::filesystem::path& datenVerzeichnis();

// Full path of a shipped file, e.g. assetPfad("assets/orvel.sql").
std::filesystem::path assetPfad(const std::string& relativ);

// Reads a shipped file as text; throws AssetFehler when it is missing or unreadable.
std::string ladeAssetText(const std::string& relativ);

class AssetFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvel
