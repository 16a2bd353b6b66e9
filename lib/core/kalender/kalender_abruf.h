#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvel::kalender {

// Fetches a subscribed calendar over HTTP(S) on the GLib main loop. Every failure ends with one
// German sentence, and a server that stops answering ends the wait after the time limit.
class KalenderAbruf {
 public:
  static constexpr int kZeitlimitSekunden = 20;
  static constexpr const char* kUngueltig =
      "Die Adresse ist ungültig. Sie beginnt mit https:// oder webcal://.";
  static constexpr const char* kZeitueberschreitung =
      "Der Kalender-Server antwortet nicht (Zeitüberschreitung).";
  static constexpr const char* kNichtErreichbar = "Der Kalender-Server ist nicht erreichbar.";
  static constexpr const char* kNichtGefunden = "Unter dieser Adresse gibt es keinen Kalender.";
  static constexpr const char* kAnmeldung = "Der Kalender verlangt eine Anmeldung.";
  static constexpr const char* kUnsicher =
      "Die sichere Verbindung zum Kalender-Server ist fehlgeschlagen.";

  using Antwort = std::function<void(std::optional<std::string> text, std::string fehler)>;

  // The address to fetch: webcal:// becomes https://, http(s):// stays; empty when it is none
  // of them.
  static std::string abrufAdresse(std::string_view adresse);

  // Calls antwort once, later on the main loop (at once for an invalid address).
  static void holen(const std::string& adresse, Antwort antwort,
                    int zeitlimitSekunden = kZeitlimitSekunden);
};

}  // namespace orvel::kalender
