#include "util/deutsche_datumsformate.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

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

void pruefe(UErrorCode status, const char* was) {
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU: ") + was + ": " + u_errorName(status));
  }
}

enum class Art { langMitZeit, lang, wochentagMitZeit, kurz, mittel, monatJahr };

// A reading of a real moment: no field that carries into the next (a 32nd day, a 25th hour).
bool imBereich(const LocalDateTime& z) {
  if (z.year < 1 || z.month < 1 || z.month > 12 || z.day < 1) return false;
  const std::int64_t tage =
      tageSeitEpoche(z.year, z.month + 1, 1) - tageSeitEpoche(z.year, z.month, 1);
  return z.day <= tage && z.hour >= 0 && z.hour < 24 && z.minute >= 0 && z.minute < 60 &&
         z.second >= 0 && z.second < 60 && z.millisecond >= 0 && z.millisecond < 1000;
}

// The formatters, built on first use.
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
    icu::UnicodeString text;
    _format(art).format(*millis, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
  }

  const std::string& monatKurz(int monat) const {
    static const std::string leer;
    return monat >= 1 && monat <= 12 ? _monateKurz[static_cast<std::size_t>(monat - 1)] : leer;
  }

 private:
  Formatierer() {
    const icu::Locale deutsch("de", "DE");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(deutsch, status));
    pruefe(status, "Mustergenerator");
    _langMitZeit = _erzeuge(*generator, deutsch, "yMMMMd", " HH:mm");
    _lang = _erzeuge(*generator, deutsch, "yMMMMd", "");
    _wochentagMitZeit = _erzeuge(*generator, deutsch, "yMMMEd", " HH:mm");
    _kurz = _erzeuge(*generator, deutsch, "yMd", "");
    icu::UnicodeString kurzMuster;
    _kurz->toPattern(kurzMuster);
    _kurzInZiffern = kurzMuster == icu::UnicodeString("d.M.y");
    _mittel = _erzeuge(*generator, deutsch, "yMMMd", "");
    _monatJahr = _erzeuge(*generator, deutsch, "yMMMM", "");
    auto symbole = std::make_unique<icu::DateFormatSymbols>(deutsch, status);
    pruefe(status, "Monatsnamen");
    int32_t anzahl = 0;
    const icu::UnicodeString* kurz = symbole->getMonths(anzahl, icu::DateFormatSymbols::STANDALONE,
                                                        icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 0; i < anzahl && i < 12; ++i) {
      kurz[i].toUTF8String(_monateKurz[static_cast<std::size_t>(i)]);
    }
  }

  const icu::SimpleDateFormat& _format(Art art) const {
    switch (art) {
      case Art::langMitZeit:
        return *_langMitZeit;
      case Art::lang:
        return *_lang;
      case Art::wochentagMitZeit:
        return *_wochentagMitZeit;
      case Art::mittel:
        return *_mittel;
      case Art::monatJahr:
        return *_monatJahr;
      case Art::kurz:
        break;
    }
    return *_kurz;
  }

  static std::unique_ptr<icu::SimpleDateFormat> _erzeuge(icu::DateTimePatternGenerator& generator,
                                                         const icu::Locale& locale,
                                                         const char* skelett,
                                                         const char* zeitAnhang) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString muster = generator.getBestPattern(icu::UnicodeString(skelett), status);
    pruefe(status, skelett);
    muster += icu::UnicodeString(zeitAnhang);
    auto format = std::make_unique<icu::SimpleDateFormat>(muster, locale, status);
    pruefe(status, skelett);
    auto kalender =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, status);
    pruefe(status, "Kalender");
    // Without this ICU switches to the Julian calendar before 1582 and the weekdays of old
    // dates would disagree with the C library's.
    kalender->setGregorianChange(-std::numeric_limits<double>::infinity(), status);
    pruefe(status, "Kalender");
    format->adoptCalendar(kalender.release());
    return format;
  }

  std::unique_ptr<icu::SimpleDateFormat> _langMitZeit;
  std::unique_ptr<icu::SimpleDateFormat> _lang;
  std::unique_ptr<icu::SimpleDateFormat> _wochentagMitZeit;
  std::unique_ptr<icu::SimpleDateFormat> _kurz;
  std::unique_ptr<icu::SimpleDateFormat> _mittel;
  std::unique_ptr<icu::SimpleDateFormat> _monatJahr;
  std::array<std::string, 12> _monateKurz;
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
