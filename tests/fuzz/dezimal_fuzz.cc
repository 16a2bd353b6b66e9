// Feeds arbitrary bytes to the number readers, and every finite double made of the first eight
// bytes through the shortest text and back.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/deutsche_zahlen.h"
#include "util/dezimal.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const auto wert = orvel::parseDouble(text)) pruefe(std::isfinite(*wert));
  if (const auto ganz = orvel::parseInt64(text)) {
    // Only the value has to survive the round trip; the typed spelling is not compared.
    pruefe(orvel::parseInt64(std::to_string(*ganz)) == *ganz);
  }

  if (size < sizeof(double)) return 0;
  double wert = 0.0;
  // Copying the bytes avoids an unaligned read through a cast pointer.
  std::memcpy(&wert, data, sizeof wert);
  if (!std::isfinite(wert)) return 0;

  const std::string dezimal = orvel::kuerzesteDezimal(wert);
  pruefe(std::count(dezimal.begin(), dezimal.end(), '.') == 1);
  // The set has no "e", so exponent notation fails here too.
  pruefe(dezimal.find_first_not_of("-0123456789.") == std::string::npos);
  const auto gelesen = orvel::parseDouble(dezimal);
  pruefe(gelesen.has_value());
  // Compares bits, because == would accept 0.0 for -0.0 and miss a lost sign.
  pruefe(std::memcmp(&*gelesen, &wert, sizeof wert) == 0);

  const std::string mitKomma = orvel::kuerzesteDezimalMitKomma(wert);
  // The comma must replace the dot one for one: "1.5" becomes "1,5", with the same length.
  pruefe(mitKomma.size() == dezimal.size() && mitKomma.find('.') == std::string::npos);
  pruefe(std::count(mitKomma.begin(), mitKomma.end(), ',') == 1);
  return 0;
}
