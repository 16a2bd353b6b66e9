// The calendar module: reading and writing iCalendar with libical, fetching subscribed
// calendars with libsoup, behind the one table the app looks up with the first calendar.

#include "kalender/kalender_modul_schnittstelle.h"
#include "kalender_bibliothek.h"
#include "util/modul_grenze.h"

namespace orvel::kalender {
namespace {

template <class Arbeit>
KalenderErgebnis abfangen(std::string& fehler, Arbeit&& arbeit) {
  return ohneAusnahmen<KalenderFehler>(fehler, KalenderErgebnis::ok,
                                       KalenderErgebnis::kalenderFehler,
                                       KalenderErgebnis::andererFehler, arbeit);
}

KalenderErgebnis lesen(std::string_view text, std::int64_t vonMs, std::int64_t bisMs,
                       KalenderInhalt& inhalt, std::string& fehler) {
  return abfangen(fehler, [&] { inhalt = icalLesen(text, vonMs, bisMs); });
}

KalenderErgebnis schreiben(const std::vector<KalenderEintrag>& eintraege, std::int64_t jetztMs,
                           std::string& text, std::string& fehler) {
  return abfangen(fehler, [&] { text = icalSchreiben(eintraege, jetztMs); });
}

constexpr KalenderModulFunktionen kFunktionen{KalenderModulFunktionen::kVersion, &lesen,
                                              &schreiben, &soupHolen};

}  // namespace
}  // namespace orvel::kalender

extern "C" __attribute__((visibility("default"))) const orvel::kalender::KalenderModulFunktionen*
orvel_kalender_modul() {
  return &orvel::kalender::kFunktionen;
}
