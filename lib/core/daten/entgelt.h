#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::daten {

// A row of EntgeltTabelle: a pay-rate item, its group and its factor of hours.
struct Entgelt {
  std::int64_t entgeltId = 0;
  std::optional<std::string> gruppe, artDesDienstes;
  std::optional<double> stundenFaktor;
  std::optional<std::int64_t> backgroundcolor, textcolor;
  std::optional<std::int64_t> entgeltDefault;
};

}  // namespace orvel::daten
