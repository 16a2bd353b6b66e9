#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvel {

// A colour in sRGB, each channel from 0 to 1.
struct Farbe {
  double rot = 0, gruen = 0, blau = 0;
  bool operator==(const Farbe&) const = default;
};

// "#RRGGBB" (either case); nothing for any other text.
std::optional<Farbe> farbeAusHex(std::string_view text);
// "#RRGGBB" in capitals.
std::string alsHex(const Farbe& farbe);

// Relative luminance and contrast ratio as WCAG 2 defines them.
double leuchtdichte(const Farbe& farbe);
double kontrast(const Farbe& a, const Farbe& b);

// The colour readable on `grund`: mixed towards black on a light ground, towards white on a
// dark one, just far enough to reach `mindestens`; the hue stays. A colour that already
// reaches it comes back unchanged.
Farbe lesbarAuf(const Farbe& farbe, const Farbe& grund, double mindestens = 4.5);

// How a person with a full protan or deutan colour-vision deficiency sees the colour.
Farbe protanSicht(const Farbe& farbe);
Farbe deutanSicht(const Farbe& farbe);

// The perceived distance of two colours (CIE 1976 ΔE in L*a*b*); below about 10 two small
// swatches are easily taken for each other.
double farbAbstand(const Farbe& a, const Farbe& b);

}  // namespace orvel
