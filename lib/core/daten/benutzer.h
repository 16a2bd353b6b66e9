#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::daten {

// A row of Benutzer: the musician. Every column but the identifier may be NULL.
struct Benutzer {
  std::int64_t benutzerId = 0;
  std::optional<std::string> name, vorname, nachname, strasse, ort;
  std::optional<std::int64_t> chorleiter, organist;
  std::optional<std::string> pruefung;
  std::optional<std::int64_t> stufe;
  std::optional<double> stundenSatz;
  // Days as yyyymmdd.
  std::optional<std::int64_t> pruefungsjahr, berufstart;
  std::optional<std::string> telefon, email, bemerkung, sonstiges;
  std::optional<std::int64_t> benutzerDefault;
};

}  // namespace orvel::daten
