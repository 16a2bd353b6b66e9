#include "screens/dienst_serie.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace orvel {

namespace {

std::int64_t tagNummer(const LocalDateTime& z) {
  using namespace std::chrono;
  const year_month_day tag{year{z.year}, month{static_cast<unsigned>(z.month)},
                           day{static_cast<unsigned>(z.day)}};
  return sys_days{tag}.time_since_epoch().count();
}

LocalDateTime lokal(std::int64_t millis) {
  if (auto z = fromEpochMillis(millis)) return *z;
  throw std::out_of_range("Datum und Uhrzeit außerhalb des darstellbaren Bereichs");
}

// The same wall-clock time `tage` days later; toEpochMillis carries the day into the month.
std::int64_t verschoben(LocalDateTime z, std::int64_t tage) {
  z.day += static_cast<int>(tage);
  return toEpochMillis(z);
}

}  // namespace

std::string DienstSerie::zuVieleText(std::size_t anzahl) {
  return "Höchstens " + std::to_string(kHoechstens) +
         " Diensteinsätze auf einmal – bis zu diesem Datum wären es " + std::to_string(anzahl) +
         ".";
}

DienstSerie::Ergebnis DienstSerie::termine(DienstTermin dienst, Wiederholung wiederholung,
                                           std::optional<std::int64_t> bisTag) {
  Ergebnis ergebnis;
  if (wiederholung == Wiederholung::einmalig) {
    ergebnis.termine.push_back(dienst);
    return ergebnis;
  }
  if (!bisTag) {
    ergebnis.fehler = kEndeFehlt;
    return ergebnis;
  }
  const LocalDateTime von = lokal(dienst.von);
  const LocalDateTime bis = lokal(dienst.bis);
  const std::int64_t tage = tagNummer(lokal(*bisTag)) - tagNummer(von);
  if (tage < 0) {
    ergebnis.fehler = kEndeVorBeginn;
    return ergebnis;
  }
  const std::int64_t schritt = wiederholung == Wiederholung::woechentlich ? 7 : 14;
  const auto anzahl = static_cast<std::size_t>(tage / schritt + 1);
  if (anzahl > kHoechstens) {
    ergebnis.fehler = zuVieleText(anzahl);
    return ergebnis;
  }
  ergebnis.termine.reserve(anzahl);
  // The first one is the service as picked, to the millisecond, also inside the hour that a
  // change from summer time shows twice.
  ergebnis.termine.push_back(dienst);
  for (std::size_t i = 1; i < anzahl; ++i) {
    const std::int64_t versatz = static_cast<std::int64_t>(i) * schritt;
    ergebnis.termine.push_back({verschoben(von, versatz), verschoben(bis, versatz)});
  }
  return ergebnis;
}

DienstTermin DienstSerie::aufTag(DienstTermin dienst, const LocalDateTime& tag) {
  const LocalDateTime von = lokal(dienst.von);
  const LocalDateTime bis = lokal(dienst.bis);
  LocalDateTime neuVon = von;
  neuVon.year = tag.year;
  neuVon.month = tag.month;
  neuVon.day = tag.day;
  LocalDateTime neuBis = bis;
  neuBis.year = tag.year;
  neuBis.month = tag.month;
  neuBis.day = tag.day;
  return {toEpochMillis(neuVon), verschoben(neuBis, tagNummer(bis) - tagNummer(von))};
}

}  // namespace orvel
