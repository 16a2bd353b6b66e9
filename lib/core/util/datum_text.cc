#include "util/datum_text.h"

#include <cstdlib>
#include <vector>

#include "util/code_points.h"
#include "util/dezimal.h"

namespace orvel {

namespace {

bool istSchaltjahr(int jahr) { return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0; }

int tageImMonat(int jahr, int monat) {
  static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (monat == 2 && istSchaltjahr(jahr)) return 29;
  return kTage[monat - 1];
}

int ziffernWert(const std::string& text, std::size_t von, std::size_t anzahl) {
  int wert = 0;
  for (std::size_t i = von; i < von + anzahl; ++i) wert = wert * 10 + (text[i] - '0');
  return wert;
}

std::string polsterZiffern(long long wert, std::size_t breite) {
  std::string ziffern = std::to_string(wert);
  if (ziffern.size() < breite) ziffern.insert(0, breite - ziffern.size(), '0');
  return ziffern;
}

}  // namespace

std::string convertDatumZuDate(const std::string& text) {
  const std::vector<CodePoint> zeichen = splitUtf8(text);
  if (zeichen.size() != 10) return {};
  std::string ergebnis;
  for (std::size_t i : {6, 7, 8, 9, 3, 4, 0, 1}) ergebnis += zeichen[i].bytes;
  return ergebnis;
}

bool isValidDate(const std::string& yyyymmdd) {
  if (yyyymmdd.size() != 8) return false;
  for (char c : yyyymmdd) {
    if (c < '0' || c > '9') return false;
  }
  const int jahr = ziffernWert(yyyymmdd, 0, 4);
  const int monat = ziffernWert(yyyymmdd, 4, 2);
  const int tag = ziffernWert(yyyymmdd, 6, 2);
  // A day that does not exist would roll over into another month and so no longer read as
  // the same text; checking the ranges is the same test without building the date.
  return istTag(jahr, monat, tag);
}

bool istTag(int jahr, int monat, int tag) {
  return monat >= 1 && monat <= 12 && tag >= 1 && tag <= tageImMonat(jahr, monat);
}

std::string toOriginalFormatString(int year, int month, int day) {
  std::string text;
  if (year < 0) text.push_back('-');
  text += polsterZiffern(std::abs(static_cast<long long>(year)), 4);
  text += polsterZiffern(month, 2);
  text += polsterZiffern(day, 2);
  return text;
}

std::optional<std::int64_t> datumTextZuZahl(const std::string& text) {
  const std::string ziffern = convertDatumZuDate(text);
  if (ziffern.empty()) return std::nullopt;
  return parseInt64(ziffern);
}

bool istGueltigesDatumsfeld(const std::string& text) {
  if (text.empty()) return true;
  const std::string ziffern = convertDatumZuDate(text);
  // A year below 1000 would be stored as a number of fewer than eight digits, which reads
  // back as no date at all; refusing it keeps an accepted date from vanishing after saving.
  return isValidDate(ziffern) && ziffern[0] != '0';
}

}  // namespace orvel
