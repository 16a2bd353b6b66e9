#include "reports/pdf_texte.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace orvel::pdftexte {

namespace {

std::string shortest(double wert, std::chars_format format) {
  char puffer[400];
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert, format);
  if (fehler != std::errc()) throw std::runtime_error("Zahl lässt sich nicht als Text schreiben");
  return std::string(puffer, ende);
}

// Inserts ".0" into a plain or exponent form that has no fractional digits yet.
std::string mitNachkommastelle(std::string text) {
  if (text.find_first_of(".ni") != std::string::npos) return text;  // has a point, or inf/nan
  auto e = text.find('e');
  text.insert(e == std::string::npos ? text.size() : e, ".0");
  return text;
}

}  // namespace

std::string kurzDatum(std::int64_t millisekunden) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale deutsch("de", "DE");
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(deutsch, status));
  if (U_FAILURE(status)) throw std::runtime_error("Datumsmuster für de_DE nicht verfügbar");
  icu::UnicodeString muster = generator->getBestPattern(icu::UnicodeString("yMd"), status);
  icu::SimpleDateFormat format(muster, deutsch, status);
  if (U_FAILURE(status)) throw std::runtime_error("Datumsformat für de_DE nicht verfügbar");
  icu::UnicodeString ergebnis;
  format.format(static_cast<UDate>(millisekunden), ergebnis);
  std::string text;
  ergebnis.toUTF8String(text);
  return text;
}

std::string dezimalMitKomma(double wert) {
  // Plain digits in the range where people read them as such, exponent form beyond.
  double betrag = std::fabs(wert);
  bool plain = betrag == 0.0 || (betrag >= 1e-6 && betrag < 1e21);
  std::string text = mitNachkommastelle(
      shortest(wert, plain ? std::chars_format::fixed : std::chars_format::scientific));
  for (char& zeichen : text) {
    if (zeichen == '.') zeichen = ',';
  }
  return text;
}

std::string sqlReal(double wert) {
  if (std::isnan(wert)) throw std::invalid_argument("NaN ist kein SQL-Zahlwert");
  // SQLite reads an out-of-range literal as infinity, which is what the value holds.
  if (std::isinf(wert)) return wert > 0 ? "9e999" : "-9e999";
  return mitNachkommastelle(shortest(wert, std::chars_format::general));
}

std::string convertRawDateZumDatumMitPunkt(std::optional<std::int64_t> roh) {
  if (!roh || *roh < 10000000 || *roh > 99999999) return "";
  std::string ziffern = std::to_string(*roh);
  return ziffern.substr(6, 2) + "." + ziffern.substr(4, 2) + "." + ziffern.substr(0, 4);
}

}  // namespace orvel::pdftexte
