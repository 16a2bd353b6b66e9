#include "sicherung/aufbewahrung.h"

#include <algorithm>
#include <set>
#include <string>

namespace orvel {

std::vector<SicherungsDatei> abgelaufeneSicherungen(std::vector<SicherungsDatei> alle, int jahr,
                                                    int monat) {
  std::sort(alle.begin(), alle.end(), [](const SicherungsDatei& a, const SicherungsDatei& b) {
    return a.schluessel() > b.schluessel();
  });
  const int diesenMonat = jahr * 12 + (monat - 1);
  std::set<int> tage;
  std::set<int> monate;
  std::vector<SicherungsDatei> abgelaufen;
  for (const auto& d : alle) {
    const int tag = (d.jahr * 100 + d.monat) * 100 + d.tag;
    const int m = d.jahr * 12 + (d.monat - 1);
    bool behalten = false;
    if (tage.count(tag) > 0 || static_cast<int>(tage.size()) < kTaeglicheSicherungen) {
      tage.insert(tag);
      behalten = true;
    }
    // Newest first: the first copy met in a month is that month's newest.
    if (m <= diesenMonat && m > diesenMonat - kMonatlicheSicherungen && monate.insert(m).second) {
      behalten = true;
    }
    if (!behalten) abgelaufen.push_back(d);
  }
  return abgelaufen;
}

}  // namespace orvel
