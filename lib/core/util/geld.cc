#include "util/geld.h"

#include "util/deutsche_zahlen.h"
#include "util/dezimal.h"

namespace orvel {

Geld Geld::ausEuro(double euro) { return Geld(gerundet(euro, 2)); }

std::optional<Geld> Geld::ausEingabe(const std::string& text) {
  std::string zahl;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' || c == ' ') continue;
    if (c == ',') {
      zahl += '.';
    } else if (text.compare(i, 3, "€") == 0) {
      i += 2;
    } else if (text.compare(i, 2, "\u00a0") == 0) {
      i += 1;
    } else {
      zahl += c;
    }
  }
  if (zahl.empty()) return std::nullopt;
  const std::optional<double> wert = parseDouble(zahl);
  if (!wert || *wert < 0) return std::nullopt;
  return ausEuro(*wert);
}

std::string Geld::text() const { return euroText(_cent); }

std::string Geld::zahlText() const { return deutscheZahl(euro(), 2); }

}  // namespace orvel
