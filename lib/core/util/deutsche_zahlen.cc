#include "util/deutsche_zahlen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "util/dezimal.h"

namespace orvel {

namespace {

constexpr int kMaxStellen = 6;
constexpr std::int64_t kGroesste = std::numeric_limits<std::int64_t>::max();

std::int64_t zehnHoch(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

int begrenzt(int stellen) {
  return stellen < 0 ? 0 : (stellen > kMaxStellen ? kMaxStellen : stellen);
}

std::string mitTausenderpunkten(std::int64_t ganz) {
  const std::string ziffern = std::to_string(ganz);
  std::string text;
  for (std::size_t i = 0; i < ziffern.size(); ++i) {
    if (i > 0 && (ziffern.size() - i) % 3 == 0) text += '.';
    text += ziffern[i];
  }
  return text;
}

std::string zusammen(std::int64_t gerundeterWert, int stellen, bool nullenWeg) {
  const std::int64_t betrag = gerundeterWert < 0 ? -gerundeterWert : gerundeterWert;
  const std::int64_t teiler = zehnHoch(stellen);
  std::string nachkomma;
  if (stellen > 0) {
    nachkomma = std::to_string(betrag % teiler);
    nachkomma.insert(0, static_cast<std::size_t>(stellen) - nachkomma.size(), '0');
  }
  if (nullenWeg) {
    while (!nachkomma.empty() && nachkomma.back() == '0') nachkomma.pop_back();
  }
  std::string text = (gerundeterWert < 0 ? "-" : "") + mitTausenderpunkten(betrag / teiler);
  if (!nachkomma.empty()) text += "," + nachkomma;
  return text;
}

}  // namespace

std::int64_t gerundet(double wert, int stellen) {
  stellen = begrenzt(stellen);
  if (!std::isfinite(wert) || wert == 0) return 0;
  // 15 significant digits: the precision that a spreadsheet shows and rounds from.
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(wert));
  std::int64_t ziffern = 0;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') ziffern = ziffern * 10 + (*p - '0');
  }
  const int exponent = std::atoi(p + 1);
  // |wert| = ziffern * 10^(exponent - 14), so the result is ziffern * 10^(exponent - 14 + stellen).
  const int verschiebung = exponent - 14 + stellen;
  std::int64_t ergebnis = 0;
  if (verschiebung > 3) {
    // Beyond what 15 digits times a power of ten keep exact in 64 bits; no amount of this
    // program comes near, so the nearest whole number will do.
    const double skaliert = std::fabs(wert) * static_cast<double>(zehnHoch(stellen));
    ergebnis = skaliert >= 9.2e18 ? kGroesste : std::llround(skaliert);
  } else if (verschiebung >= 0) {
    ergebnis = ziffern * zehnHoch(verschiebung);
  } else if (verschiebung >= -18) {
    const std::int64_t teiler = zehnHoch(-verschiebung);
    ergebnis = (ziffern + teiler / 2) / teiler;
  }
  return wert < 0 ? -ergebnis : ergebnis;
}

std::string deutscheZahl(double wert, int stellen) {
  stellen = begrenzt(stellen);
  return zusammen(gerundet(wert, stellen), stellen, false);
}

std::string deutscheZahlOhneNullen(double wert, int stellen) {
  stellen = begrenzt(stellen);
  return zusammen(gerundet(wert, stellen), stellen, true);
}

std::string euroText(std::int64_t cent) {
  // The one value whose absolute value does not fit; a cent more is no amount anyone earns.
  if (cent == std::numeric_limits<std::int64_t>::min()) ++cent;
  return zusammen(cent, 2, false) + "\u00a0€";
}

std::string kuerzesteDezimalMitKomma(double wert) {
  std::string text = kuerzesteDezimal(wert);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

}  // namespace orvel
