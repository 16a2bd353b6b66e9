#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// One entry of a selection list, one per row of a master-data table. The main screen and
// the entry edit screen fill them the same way.

struct DropDownBenutzer {
  std::int64_t nr = 0;  // benutzer_id
  std::string name;
  std::int64_t istDefault = 0;  // benutzer_default
};

struct DropDownGemeinde {
  std::int64_t nr = 0;  // gemeinde_id
  std::string name;
  std::int64_t istDefault = 0;  // gemeindedefault
};

struct DropDownEntgelte {
  std::int64_t nr = 0;  // entgelt_id
  std::string gruppe;
  std::string artDesDienstes;
};

}  // namespace orvel
