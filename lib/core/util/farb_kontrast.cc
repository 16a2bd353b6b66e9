#include "util/farb_kontrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace orvel {

namespace {

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double srgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

int hexWert(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Farbe gemischt(const Farbe& a, const Farbe& b, double anteilB) {
  return {a.rot + (b.rot - a.rot) * anteilB, a.gruen + (b.gruen - a.gruen) * anteilB,
          a.blau + (b.blau - a.blau) * anteilB};
}

// A 3x3 matrix on linear RGB (the simulation of Machado, Oliveira and Fernandes, 2009, at
// full severity).
using Matrix = std::array<std::array<double, 3>, 3>;

Farbe simuliert(const Farbe& f, const Matrix& m) {
  const double l[3] = {linear(f.rot), linear(f.gruen), linear(f.blau)};
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
  return {srgb(r[0]), srgb(r[1]), srgb(r[2])};
}

std::array<double, 3> lab(const Farbe& f) {
  const double r = linear(f.rot), g = linear(f.gruen), b = linear(f.blau);
  // D65 white.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto h = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * h(y) - 16, 500 * (h(x) - h(y)), 200 * (h(y) - h(z))};
}

}  // namespace

std::optional<Farbe> farbeAusHex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int werte[6];
  for (int i = 0; i < 6; ++i) {
    werte[i] = hexWert(text[static_cast<std::size_t>(i) + 1]);
    if (werte[i] < 0) return std::nullopt;
  }
  return Farbe{(werte[0] * 16 + werte[1]) / 255.0, (werte[2] * 16 + werte[3]) / 255.0,
               (werte[4] * 16 + werte[5]) / 255.0};
}

std::string alsHex(const Farbe& farbe) {
  const auto kanal = [](double c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", kanal(farbe.rot), kanal(farbe.gruen),
                kanal(farbe.blau));
  return text;
}

double leuchtdichte(const Farbe& f) {
  return 0.2126 * linear(f.rot) + 0.7152 * linear(f.gruen) + 0.0722 * linear(f.blau);
}

double kontrast(const Farbe& a, const Farbe& b) {
  const double la = leuchtdichte(a), lb = leuchtdichte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Farbe lesbarAuf(const Farbe& farbe, const Farbe& grund, double mindestens) {
  if (kontrast(farbe, grund) >= mindestens) return farbe;
  // Towards whichever end lies farther from the ground; that end always reaches the most.
  const Farbe ziel = leuchtdichte(grund) > 0.18 ? Farbe{0, 0, 0} : Farbe{1, 1, 1};
  // Bisection on the share of the end: the contrast grows with it.
  double zuWenig = 0, genug = 1;
  for (int schritt = 0; schritt < 30; ++schritt) {
    const double mitte = (zuWenig + genug) / 2;
    if (kontrast(gemischt(farbe, ziel, mitte), grund) >= mindestens) {
      genug = mitte;
    } else {
      zuWenig = mitte;
    }
  }
  return gemischt(farbe, ziel, genug);
}

Farbe protanSicht(const Farbe& farbe) {
  static const Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}};
  return simuliert(farbe, kProtan);
}

Farbe deutanSicht(const Farbe& farbe) {
  static const Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
  return simuliert(farbe, kDeutan);
}

double farbAbstand(const Farbe& a, const Farbe& b) {
  const auto la = lab(a), lb = lab(b);
  return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                   (la[2] - lb[2]) * (la[2] - lb[2]));
}

}  // namespace orvel
