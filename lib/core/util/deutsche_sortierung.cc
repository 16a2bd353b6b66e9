#include "util/deutsche_sortierung.h"

#include <stdexcept>
#include <string>

#include "util/deutsch_modul.h"
#include "util/deutsch_modul_schnittstelle.h"

namespace orvel {

bool deutschVor(std::string_view a, std::string_view b) {
  std::string fehler;
  // ICU's German collation, in the German module.
  const int ergebnis = DeutschModul::funktionen().vergleiche(a, b, fehler);
  if (ergebnis == 3) throw std::runtime_error(fehler);
  // Ill-formed text the collator refuses still gets a fixed place.
  if (ergebnis == 2) return a < b;
  return ergebnis < 0;
}

}  // namespace orvel
