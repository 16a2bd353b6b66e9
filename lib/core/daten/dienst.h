#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::daten {

// A row of Dienste: one service. Times are milliseconds since the epoch; stundenGenau is
// their difference.
struct Dienst {
  std::int64_t diensteId = 0;
  std::optional<std::int64_t> benutzerId, gemeindeId, entgeltId;
  std::optional<std::int64_t> datumVon, datumBis, stundenGenau;
  std::optional<std::string> km, bemerkung;
};

}  // namespace orvel::daten
