#pragma once

#include <cstdint>

namespace orvel::daten {

// How many services hang off an employer or a pay-rate item, and of how many users.
struct DienstZaehlung {
  std::int64_t anzahl = 0;
  std::int64_t benutzerAnzahl = 0;
};

}  // namespace orvel::daten
