#pragma once

#include <filesystem>
#include <mutex>

namespace orvel {

// A module of this build (a shared object beside the app library) that is opened with its first
// use instead of at every start, so that the libraries it needs are not loaded and bound before
// the first frame. Once opened it stays loaded for the rest of the run.
class ModulLader {
 public:
  ModulLader(const char* dateiName, const char* eintritt);

  // Where the module is looked for. Unset: beside the library (or program) that holds this
  // code, which is liborvel_app.so in the installed program.
  void setPfad(const std::filesystem::path& pfad);
  std::filesystem::path pfad() const;

  // The table the module's entry (extern "C" const Tabelle* entry()) hands over; nullptr when
  // the file is missing or broken, or when the table is of another build (its `version` is not
  // Tabelle::kVersion).
  template <class Tabelle>
  const Tabelle* laden() {
    return static_cast<const Tabelle*>(laden([](void* eintritt) -> const void* {
      const Tabelle* t = reinterpret_cast<const Tabelle* (*)()>(eintritt)();
      return t != nullptr && t->version == Tabelle::kVersion ? t : nullptr;
    }));
  }

 private:
  // `oeffne` calls the entry with its own type and returns the table when it is of this build.
  const void* laden(const void* (*oeffne)(void* eintritt));

  const char* _dateiName;
  const char* _eintritt;
  mutable std::mutex _sperre;
  std::filesystem::path _pfad;
  const void* _tabelle = nullptr;
  std::filesystem::path _geladenAus;
};

}  // namespace orvel
