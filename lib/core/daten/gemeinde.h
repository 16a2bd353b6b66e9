#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::daten {

// A row of Gemeinde: an employer (parish or office). km is the text as typed.
struct Gemeinde {
  std::int64_t gemeindeId = 0;
  std::optional<std::string> name, strasse, ort, km, telefon, mobilfunk, email;
  // A day as yyyymmdd.
  std::optional<std::int64_t> taetigseit;
  std::optional<std::string> taetigals, vereinbarung, bemerkung, sonstiges;
  std::optional<std::int64_t> gemeindedefault;
};

}  // namespace orvel::daten
