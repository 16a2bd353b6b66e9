#include "util/deutsche_datumsformate.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "util/deutsch_modul.h"
#include "util/deutsch_modul_schnittstelle.h"

namespace orvel {

namespace {

// ICU's own time-zone detection is read once per process and would not follow a change of
// TZ, and it could disagree with the C library that stores the times. So the C library
// turns milliseconds into local wall-clock fields, and ICU only spells those fields out: it
// formats them as if they were UTC, with a calendar that does not shift the day.

// A wall-clock reading may lie up to a day beyond the range of stored instants.
constexpr double kMaxWandzeitMillis = static_cast<double>(kMaxEpochMillis) + 2.0 * 86'400'000.0;

std::int64_t abgerundetGeteilt(std::int64_t zaehler, std::int64_t nenner) {
  std::int64_t q = zaehler / nenner;
  if ((zaehler % nenner != 0) && ((zaehler < 0) != (nenner < 0))) --q;
  return q;
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar (the calendar
// the C library uses for every year). Month outside 1..12 carries into the year; the day
// may be any number.
std::int64_t tageSeitEpoche(std::int64_t jahr, std::int64_t monat, std::int64_t tag) {
  jahr += abgerundetGeteilt(monat - 1, 12);
  monat = monat - 12 * abgerundetGeteilt(monat - 1, 12);
  if (monat <= 2) --jahr;
  const std::int64_t aera = abgerundetGeteilt(jahr, 400);
  const std::int64_t jahrDerAera = jahr - aera * 400;
  const std::int64_t tagDesJahres = (153 * (monat > 2 ? monat - 3 : monat + 9) + 2) / 5;
  const std::int64_t tagDerAera =
      jahrDerAera * 365 + jahrDerAera / 4 - jahrDerAera / 100 + tagDesJahres;
  return aera * 146'097 + tagDerAera - 719'468 + (tag - 1);
}

std::optional<double> alsUtcWandzeit(const LocalDateTime& z) {
  const double millis =
      static_cast<double>(tageSeitEpoche(z.year, z.month, z.day)) * 86'400'000.0 +
      static_cast<double>(z.hour) * 3'600'000.0 + static_cast<double>(z.minute) * 60'000.0 +
      static_cast<double>(z.second) * 1'000.0 + static_cast<double>(z.millisecond);
  if (!(millis <= kMaxWandzeitMillis && millis >= -kMaxWandzeitMillis)) return std::nullopt;
  return millis;
}

using Art = DatumsArt;

// A reading of a real moment: no field that carries into the next (a 32nd day, a 25th hour).
bool imBereich(const LocalDateTime& z) {
  if (z.year < 1 || z.month < 1 || z.month > 12 || z.day < 1) return false;
  const std::int64_t tage =
      tageSeitEpoche(z.year, z.month + 1, 1) - tageSeitEpoche(z.year, z.month, 1);
  return z.day <= tage && z.hour >= 0 && z.hour < 24 && z.minute >= 0 && z.minute < 60 &&
         z.second >= 0 && z.second < 60 && z.millisecond >= 0 && z.millisecond < 1000;
}

// The spelling is ICU's, in the German module; only the all-digits short date is made here.
class Formatierer {
 public:
  static const Formatierer& instanz() {
    static const Formatierer formatierer;
    return formatierer;
  }

  std::string formatiere(Art art, const LocalDateTime& z) const {
    const auto millis = alsUtcWandzeit(z);
    if (!millis) return {};
    // The short date is all digits: spelt out here it costs a fraction of ICU's general path,
    // which a report form with thousands of dates would feel. Only a reading whose fields are
    // all in range takes this way; ICU carries the others into the next day, month or year.
    if (art == Art::kurz && _kurzInZiffern && imBereich(z)) {
      return std::to_string(z.day) + "." + std::to_string(z.month) + "." + std::to_string(z.year);
    }
    std::string text, fehler;
    if (!_modul.formatiere(art, *millis, text, fehler)) throw std::runtime_error(fehler);
    return text;
  }

  std::string monatKurz(int monat) const {
    if (monat < 1 || monat > 12) return {};
    std::string text, fehler;
    if (!_modul.monatKurz(monat, text, fehler)) throw std::runtime_error(fehler);
    return text;
  }

 private:
  Formatierer() : _modul(DeutschModul::funktionen()) {
    std::string fehler;
    if (!_modul.kurzInZiffern(fehler, _kurzInZiffern)) throw std::runtime_error(fehler);
  }

  const DeutschModulFunktionen& _modul;
  // ICU's short German date is "d.M.y": day, month and year as plain numbers.
  bool _kurzInZiffern = false;
};

std::string formatiereMillis(Art art, std::int64_t millis) {
  const auto zeit = fromEpochMillis(millis);
  if (!zeit) return {};
  return Formatierer::instanz().formatiere(art, *zeit);
}

}  // namespace

std::string langesDatumMitZeit(std::int64_t millis) {
  return formatiereMillis(Art::langMitZeit, millis);
}

std::string langesDatumMitZeit(const LocalDateTime& zeit) {
  return Formatierer::instanz().formatiere(Art::langMitZeit, zeit);
}

std::string langesDatum(const LocalDateTime& zeit) {
  return Formatierer::instanz().formatiere(Art::lang, zeit);
}

std::string convertIntToWoDateTime(std::int64_t millis) {
  return formatiereMillis(Art::wochentagMitZeit, millis);
}

std::string convertIntToWoDateTime(const LocalDateTime& zeit) {
  return Formatierer::instanz().formatiere(Art::wochentagMitZeit, zeit);
}

std::string kurzesDatum(std::int64_t millis) { return formatiereMillis(Art::kurz, millis); }

std::string kurzesDatum(const LocalDateTime& zeit) {
  return Formatierer::instanz().formatiere(Art::kurz, zeit);
}

std::string mittleresDatum(std::int64_t millis) { return formatiereMillis(Art::mittel, millis); }

std::string mittleresDatum(const LocalDateTime& zeit) {
  return Formatierer::instanz().formatiere(Art::mittel, zeit);
}

std::string monatsNameKurz(int monat) { return Formatierer::instanz().monatKurz(monat); }

std::string monatUndJahr(int jahr, int monat) {
  if (monat < 1 || monat > 12) return {};
  return Formatierer::instanz().formatiere(Art::monatJahr, LocalDateTime{jahr, monat, 1});
}

}  // namespace orvel
