#include "vars_und_consts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include <glib.h>

namespace fs = std::filesystem;

namespace orvel {

namespace {

std::string homeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

// The value of XDG_DOCUMENTS_DIR as a path, or nothing when the line is not one the desktop
// honours. The file is shell syntax: xdg-user-dirs-update quotes the value and escapes " \\ $ `
// inside it. GLib's own reader (g_get_user_special_dir) hands such escapes back unread and keeps a
// removed entry's old value across g_reload_user_special_dirs_cache, so the line is read here;
// the unquoting is GLib's.
std::optional<std::string> documentsWert(std::string_view zeile) {
  auto ohneLeerzeichen = [&zeile] {
    while (!zeile.empty() && (zeile.front() == ' ' || zeile.front() == '\t'))
      zeile.remove_prefix(1);
  };
  ohneLeerzeichen();
  const std::string_view key = "XDG_DOCUMENTS_DIR";
  if (zeile.substr(0, key.size()) != key) return std::nullopt;
  zeile.remove_prefix(key.size());
  ohneLeerzeichen();
  if (zeile.empty() || zeile.front() != '=') return std::nullopt;
  zeile.remove_prefix(1);
  ohneLeerzeichen();
  if (zeile.empty() || zeile.front() != '"') return std::nullopt;
  // The quoted word ends at the first quote that no backslash escapes; what follows is ignored.
  std::size_t ende = 1;
  while (ende < zeile.size() && zeile[ende] != '"') ende += zeile[ende] == '\\' ? 2 : 1;
  if (ende >= zeile.size()) return std::nullopt;
  std::string_view innen = zeile.substr(1, ende - 1);
  bool relativZuHome = false;
  if (innen.substr(0, 5) == "$HOME" && (innen.size() == 5 || innen[5] == '/')) {
    relativZuHome = true;
    innen.remove_prefix(5);
  } else if (innen.empty() || innen.front() != '/') {
    return std::nullopt;  // relative paths are not allowed in this file
  }
  const std::string gequotet = "\"" + std::string(innen) + "\"";
  gchar* klartext = g_shell_unquote(gequotet.c_str(), nullptr);
  if (!klartext) return std::nullopt;
  std::string wert = klartext;
  g_free(klartext);
  return relativZuHome ? homeDir() + wert : wert;
}

fs::path kanonisch(const fs::path& pfad) {
  std::error_code ignored;
  fs::path p = fs::weakly_canonical(pfad, ignored);
  if (p.empty()) p = pfad.lexically_normal();
  // A folder that does not exist yet keeps its trailing slash through weakly_canonical.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

std::optional<std::string> xdgDocumentsDir() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  fs::path config = configHome && *configHome ? fs::path(configHome) : fs::path(homeDir()) / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return std::nullopt;
  std::string line;
  std::optional<std::string> value;
  // The file is sourced by shells, so a later line wins.
  while (std::getline(in, line)) {
    if (auto gelesen = documentsWert(line)) value = std::move(gelesen);
  }
  // A documents dir equal to HOME means "not configured" for the desktop as well. "$HOME/",
  // "$HOME/." or a link to home name the same folder, so canonical forms are compared.
  if (value && kanonisch(*value) == kanonisch(homeDir())) return std::nullopt;
  return value;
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
