#include "vars_und_consts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace orvel {

namespace {

std::string homeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs, the way the desktop writes it.
std::optional<std::string> xdgDocumentsDir() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  fs::path config = configHome && *configHome ? fs::path(configHome) : fs::path(homeDir()) / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return std::nullopt;
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0) {
      value = homeDir() + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;  // relative paths are not allowed in this file
    }
    // A documents dir equal to HOME means "not configured" for the desktop as well.
    if (fs::path(value) == fs::path(homeDir())) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::string dokumentenVerzeichnis() {
  if (auto dir = xdgDocumentsDir()) {
    std::error_code ignored;
    fs::create_directories(*dir, ignored);
    return *dir;
  }
  fs::path fallback = fs::path(homeDir()) / "Documents";
  std::error_code ignored;
  fs::create_directories(fallback, ignored);
  return fallback.string();
}

std::string datenbank() { return (fs::path(dokumentenVerzeichnis()) / kDatenbankName).string(); }

}  // namespace orvel
