#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvel::kalender {

// Fetches a subscribed calendar over HTTPS on the GLib main loop. Every failure ends with one
// German sentence. The time limit holds for the whole download, not for each read, so that a
// server sending a byte now and then cannot keep the import waiting; the answer is read as a
// stream and refused beyond kGroessteAntwort bytes, decompressed ones counted.
class KalenderAbruf {
 public:
  static constexpr int kZeitlimitSekunden = 20;
  // Far beyond any parish's calendar (a year of daily services is some 300 kB).
  static constexpr std::size_t kGroessteAntwort = 20 * 1024 * 1024;
  static constexpr const char* kUngueltig =
      "Die Adresse ist ungültig. Sie beginnt mit https:// oder webcal://.";
  static constexpr const char* kZeitueberschreitung =
      "Der Kalender-Server antwortet nicht (Zeitüberschreitung).";
  static constexpr const char* kNichtErreichbar = "Der Kalender-Server ist nicht erreichbar.";
  static constexpr const char* kNichtGefunden = "Unter dieser Adresse gibt es keinen Kalender.";
  static constexpr const char* kAnmeldung = "Der Kalender verlangt eine Anmeldung.";
  static constexpr const char* kUnsicher =
      "Die sichere Verbindung zum Kalender-Server ist fehlgeschlagen.";
  static constexpr const char* kZuGross =
      "Der Kalender ist größer als 20 MB und wurde nicht geladen; so groß ist kein "
      "Gemeindekalender.";
  static constexpr const char* kZuLangsam =
      "Der Kalender-Server sendet zu langsam; der Abruf wurde abgebrochen "
      "(Zeitüberschreitung).";
  static constexpr const char* kUnverschluesselt =
      "Adressen mit http:// gehen unverschlüsselt durchs Netz, mit einem Kennwort darin. Bitte "
      "die Adresse mit https:// angeben.";

  using Antwort = std::function<void(std::optional<std::string> text, std::string fehler)>;

  // The address to fetch: webcal:// becomes https://, https:// stays, and so does http:// to
  // this computer itself (localhost, 127.x.x.x, [::1]), where nothing crosses a network; empty
  // for anything else.
  static std::string abrufAdresse(std::string_view adresse);
  // Why an address is not fetched: kUnverschluesselt for http:// to another computer,
  // kUngueltig for what is no address; empty for one abrufAdresse takes.
  static std::string adressFehler(std::string_view adresse);

  // Calls antwort once, later on the main loop (at once for an invalid address).
  static void holen(const std::string& adresse, Antwort antwort,
                    int zeitlimitSekunden = kZeitlimitSekunden);
};

}  // namespace orvel::kalender
