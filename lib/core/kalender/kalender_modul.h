#pragma once

#include <filesystem>
#include <string>

namespace orvel::kalender {

// Where the calendar module is found. KalenderLeser::lesen, KalenderExport::ics and
// KalenderAbruf::holen open it with their first call; a missing or broken module ends in the
// sentence kFehlt names, and the program runs on without calendars.
class KalenderModul {
 public:
  static constexpr const char* kDateiName = "liborvel_kalender.so";

  // Unset: beside the library (or program) that holds this code.
  static void setPfad(const std::filesystem::path& pfad);
  static std::filesystem::path pfad();

  // "Das Kalendermodul „<pfad>“ fehlt oder ist beschädigt."
  static std::string fehlt();
};

}  // namespace orvel::kalender
