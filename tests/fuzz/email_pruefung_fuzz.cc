// Feeds arbitrary bytes to the mail check and verifies what any accepted address must be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/code_points.h"
#include "util/email_pruefung.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) __builtin_trap();
}

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string adresse(reinterpret_cast<const char*>(data), size);
  const bool angenommen = orvel::istGueltigeEmail(adresse);
  // Asking twice must give the same answer, so no state may leak from one call to the next.
  pruefe(orvel::istGueltigeEmail(adresse) == angenommen);
  if (!angenommen) return 0;

  pruefe(orvel::isWellFormedUtf8(adresse));
  // Both length limits count code points, not bytes: at most 254 here and 64 for the local part.
  pruefe(orvel::utf8Length(adresse) < 255);

  // The domain and the literal cannot hold '@'; a quoted local part can.
  const std::size_t at = adresse.rfind('@');
  // Must come before the split: with npos, at + 1 wraps to 0 and the whole text would pass as the
  // domain.
  pruefe(at != std::string::npos);
  const std::string lokal = adresse.substr(0, at);
  const std::string domain = adresse.substr(at + 1);
  pruefe(!lokal.empty() && orvel::utf8Length(lokal) <= 64);
  pruefe(!domain.empty());
  if (domain.front() == '[') {
    pruefe(domain.back() == ']');
  } else {
    // A name without a dot, as in "a@b", must have been refused.
    pruefe(domain.find('.') != std::string::npos);
    pruefe(domain.front() != '.' && domain.front() != '-');
    pruefe(domain.back() != '.' && domain.back() != '-' && !istZiffer(domain.back()));
    pruefe(domain.find("..") == std::string::npos);
    pruefe(domain.find_first_of(" \t\r\n\"()<>,;:\\[]") == std::string::npos);
  }
  // A quoted local part may hold dots, spaces and '@' freely, so it skips these checks.
  if (lokal.front() != '"') {
    pruefe(lokal.front() != '.' && lokal.back() != '.');
    pruefe(lokal.find("..") == std::string::npos);
    pruefe(lokal.find_first_of(" \t\r\n\"()<>,;:\\[]@") == std::string::npos);
  }
  return 0;
}
