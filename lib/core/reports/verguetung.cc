#include "reports/verguetung.h"

#include "util/deutsche_zahlen.h"

namespace orvel {

std::optional<Verguetung> Verguetung::mitSatz(std::optional<double> stundenSatz) {
  if (!stundenSatz || *stundenSatz == 0) return std::nullopt;
  return Verguetung(*stundenSatz);
}

std::int64_t Verguetung::fuerStunden(double stunden) const {
  // Hours times rate is the sum of the rows' values up to the last binary digit; the
  // spreadsheet's 15 significant digits leave that digit out before it rounds.
  return gerundet(stunden * _stundenSatz, 2);
}

std::int64_t Verguetung::fuerStundenZuSaetzen(const std::vector<StundenZuSatz>& teile) {
  // One rate alone is exactly fuerStunden, so a history of one entry changes no amount.
  if (teile.size() == 1) return Verguetung(teile.front().satz).fuerStunden(teile.front().stunden);
  double wert = 0;
  for (const StundenZuSatz& teil : teile) wert += teil.stunden * teil.satz;
  return gerundet(wert, 2);
}

std::int64_t Verguetung::summe(const std::vector<std::int64_t>& centJeDienstgeber) {
  std::int64_t gesamt = 0;
  for (std::int64_t cent : centJeDienstgeber) gesamt += cent;
  return gesamt;
}

}  // namespace orvel
