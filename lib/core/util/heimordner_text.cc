#include "util/heimordner_text.h"

namespace orvel {

std::string heimordnerAlsTilde(const std::string& text, std::string home) {
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.size() <= 1) return text;
  std::string ergebnis;
  std::size_t von = 0;
  for (std::size_t pos = text.find(home); pos != std::string::npos;
       pos = text.find(home, pos + home.size())) {
    const std::size_t ende = pos + home.size();
    // Only the whole folder at the start of a path.
    const bool amAnfang = pos == 0 || text[pos - 1] == ' ';
    if (!amAnfang || ende >= text.size() || text[ende] != '/') continue;
    ergebnis += text.substr(von, pos - von) + "~";
    von = ende;
  }
  return ergebnis + text.substr(von);
}

}  // namespace orvel
