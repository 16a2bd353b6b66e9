#pragma once

#include <filesystem>
#include <string>

namespace orvel {

struct DeutschModulFunktionen;

// Where the German module (dates and collation, util/deutsch_modul_schnittstelle.h) is found.
// The date formatters and deutschVor open it with their first call; a missing or broken module
// ends in the sentence fehlt() names.
class DeutschModul {
 public:
  static constexpr const char* kDateiName = "liborvel_deutsch.so";

  // Unset: beside the library (or program) that holds this code.
  static void setPfad(const std::filesystem::path& pfad);
  static std::filesystem::path pfad();

  // "Das Sprachmodul „<pfad>“ fehlt oder ist beschädigt."
  static std::string fehlt();

  // The module's table, opened with the first call; throws fehlt() when it cannot be opened.
  static const DeutschModulFunktionen& funktionen();
};

}  // namespace orvel
