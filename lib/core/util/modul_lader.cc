#include "util/modul_lader.h"

#include <dlfcn.h>

namespace orvel {

namespace {

std::filesystem::path nebenDiesemCode(const char* dateiName) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&nebenDiesemCode), &info) != 0 && info.dli_fname &&
      *info.dli_fname) {
    return std::filesystem::path(info.dli_fname).parent_path() / dateiName;
  }
  return dateiName;
}

}  // namespace

ModulLader::ModulLader(const char* dateiName, const char* eintritt)
    : _dateiName(dateiName), _eintritt(eintritt) {}

void ModulLader::setPfad(const std::filesystem::path& pfad) {
  std::lock_guard<std::mutex> sperre(_sperre);
  _pfad = pfad;
}

std::filesystem::path ModulLader::pfad() const {
  std::lock_guard<std::mutex> sperre(_sperre);
  return _pfad.empty() ? nebenDiesemCode(_dateiName) : _pfad;
}

const void* ModulLader::laden(const void* (*oeffne)(void* eintritt)) {
  const std::filesystem::path datei = pfad();
  std::lock_guard<std::mutex> sperre(_sperre);
  if (_tabelle && _geladenAus == datei) return _tabelle;
  // Kept open: its libraries are not made twice.
  void* modul = dlopen(datei.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (modul == nullptr) return nullptr;
  void* eintritt = dlsym(modul, _eintritt);
  const void* tabelle = eintritt ? oeffne(eintritt) : nullptr;
  if (tabelle == nullptr) {
    dlclose(modul);
    return nullptr;
  }
  _tabelle = tabelle;
  _geladenAus = datei;
  return _tabelle;
}

}  // namespace orvel
