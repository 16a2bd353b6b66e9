// Feeds arbitrary bytes to the date-field functions. Whatever the check accepts must be stored
// as an eight-digit number that reads back as the typed date.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/code_points.h"
#include "util/datum_text.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<orvel::CodePoint> zeichen = orvel::splitUtf8(text);

  const std::string umgestellt = orvel::convertDatumZuDate(text);
  pruefe(umgestellt.empty() == (zeichen.size() != 10));
  pruefe(orvel::datumTextZuZahl(text).has_value() <= !umgestellt.empty());

  if (orvel::isValidDate(text)) {
    pruefe(text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos);
  }

  if (!orvel::istGueltigesDatumsfeld(text) || text.empty()) return 0;
  const auto zahl = orvel::datumTextZuZahl(text);
  pruefe(zahl.has_value());
  const std::string ziffern = std::to_string(*zahl);
  pruefe(ziffern.size() == 8);
  // The display form of the stored number, "dd.mm.yyyy".
  const std::string angezeigt =
      ziffern.substr(6, 2) + "." + ziffern.substr(4, 2) + "." + ziffern.substr(0, 4);
  // The separators of the typed text are not checked; everything else must come back.
  std::string erwartet;
  for (std::size_t i = 0; i < zeichen.size(); ++i) {
    erwartet += (i == 2 || i == 5) ? std::string(".") : std::string(zeichen[i].bytes);
  }
  pruefe(angezeigt == erwartet);
  return 0;
}
