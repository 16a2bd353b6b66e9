#include "reports/verguetung.h"

namespace orvel {

std::optional<Verguetung> Verguetung::mitSatz(std::optional<double> stundenSatz) {
  if (!stundenSatz || *stundenSatz == 0) return std::nullopt;
  return Verguetung(*stundenSatz);
}

Geld Verguetung::fuerStunden(double stunden) const {
  // Hours times rate is the sum of the rows' values up to the last binary digit; the
  // spreadsheet's 15 significant digits leave that digit out before it rounds.
  return Geld::ausEuro(stunden * _stundenSatz);
}

Geld Verguetung::fuerStundenZuSaetzen(const std::vector<StundenZuSatz>& teile) {
  // One rate alone is exactly fuerStunden, so a history of one entry changes no amount.
  if (teile.size() == 1) return Verguetung(teile.front().satz).fuerStunden(teile.front().stunden);
  double wert = 0;
  for (const StundenZuSatz& teil : teile) wert += teil.stunden * teil.satz;
  return Geld::ausEuro(wert);
}

void Verguetung::JeDienstgeber::dazu(double stunden, std::optional<double> satz) {
  if (satz && *satz != 0) _stundenJeSatz[*satz] += stunden;
}

std::optional<Geld> Verguetung::JeDienstgeber::betrag() const {
  if (_stundenJeSatz.empty()) return std::nullopt;
  std::vector<StundenZuSatz> teile;
  teile.reserve(_stundenJeSatz.size());
  for (const auto& [satz, stunden] : _stundenJeSatz) teile.push_back({stunden, satz});
  return fuerStundenZuSaetzen(teile);
}

Geld Verguetung::summe(const std::vector<Geld>& jeDienstgeber) {
  Geld gesamt;
  for (Geld betrag : jeDienstgeber) gesamt += betrag;
  return gesamt;
}

}  // namespace orvel
