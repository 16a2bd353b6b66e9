// The German module: ICU's date formats, month names and collation, the parts of ICU that need
// its i18n library. The app reaches them through util/deutsche_datumsformate.h and
// util/deutsche_sortierung.h, which open this module with their first call.

#include <unicode/coll.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/deutsch_modul_schnittstelle.h"

namespace orvel {
namespace {

void pruefe(UErrorCode status, const char* was) {
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU: ") + was + ": " + u_errorName(status));
  }
}

// The formatters, built on first use. They spell out wall-clock fields given as if they were
// UTC, with a calendar that does not shift the day (see util/deutsche_datumsformate.cc).
class Formatierer {
 public:
  static const Formatierer& instanz() {
    static const Formatierer formatierer;
    return formatierer;
  }

  std::string formatiere(DatumsArt art, double wandzeit) const {
    icu::UnicodeString text;
    _format(art).format(wandzeit, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
  }

  const std::string& monatKurz(int monat) const {
    static const std::string leer;
    return monat >= 1 && monat <= 12 ? _monateKurz[static_cast<std::size_t>(monat - 1)] : leer;
  }

  bool kurzInZiffern() const { return _kurzInZiffern; }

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

  const icu::SimpleDateFormat& _format(DatumsArt art) const {
    switch (art) {
      case DatumsArt::langMitZeit:
        return *_langMitZeit;
      case DatumsArt::lang:
        return *_lang;
      case DatumsArt::wochentagMitZeit:
        return *_wochentagMitZeit;
      case DatumsArt::mittel:
        return *_mittel;
      case DatumsArt::monatJahr:
        return *_monatJahr;
      case DatumsArt::kurz:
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

// Made once: opening a collator reads its rules. Comparing through a const collator is safe
// from several threads.
const icu::Collator& deutscherCollator() {
  static const std::unique_ptr<const icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("de"), status));
    if (U_FAILURE(status) || !c) {
      throw std::runtime_error(std::string("Deutsche Sortierung fehlt: ") + u_errorName(status));
    }
    return std::unique_ptr<const icu::Collator>(std::move(c));
  }();
  return *collator;
}

template <class Tun>
bool abfangen(std::string& fehler, Tun tun) {
  try {
    tun();
    return true;
  } catch (const std::exception& e) {
    fehler = e.what();
  } catch (...) {
    fehler = "ICU: unbekannter Fehler";
  }
  return false;
}

bool formatiere(DatumsArt art, double wandzeit, std::string& text, std::string& fehler) {
  return abfangen(fehler, [&] { text = Formatierer::instanz().formatiere(art, wandzeit); });
}

bool kurzInZiffern(std::string& fehler, bool& inZiffern) {
  return abfangen(fehler, [&] { inZiffern = Formatierer::instanz().kurzInZiffern(); });
}

bool monatKurz(int monat, std::string& text, std::string& fehler) {
  return abfangen(fehler, [&] { text = Formatierer::instanz().monatKurz(monat); });
}

int vergleiche(std::string_view a, std::string_view b, std::string& fehler) {
  const icu::Collator* collator = nullptr;
  if (!abfangen(fehler, [&] { collator = &deutscherCollator(); })) return 3;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult ergebnis = collator->compareUTF8(
      icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
  if (U_FAILURE(status)) return 2;
  return ergebnis == UCOL_LESS ? -1 : ergebnis == UCOL_EQUAL ? 0 : 1;
}

constexpr DeutschModulFunktionen kFunktionen{DeutschModulFunktionen::kVersion, &formatiere,
                                             &kurzInZiffern, &monatKurz, &vergleiche};

}  // namespace
}  // namespace orvel

extern "C" __attribute__((visibility("default"))) const orvel::DeutschModulFunktionen*
orvel_deutsch_modul() {
  return &orvel::kFunktionen;
}
