/*
 * Picks the backups that may be deleted by walking them from newest to oldest and filling two
 * quotas, one of days and one of months. A copy expires only when neither quota keeps it.
 */
#include "sicherung/aufbewahrung.h"

#include <algorithm>
#include <set>

namespace orvel {

std::vector<SicherungsDatei> abgelaufeneSicherungen(std::vector<SicherungsDatei> alle,
                                                    const LocalDateTime& heute) {
  std::erase_if(alle, [](const SicherungsDatei& d) { return d.vonHand; });
  if (alle.empty()) return {};
  std::sort(alle.begin(), alle.end(), [](const SicherungsDatei& a, const SicherungsDatei& b) {
    return a.schluessel() > b.schluessel();
  });
  // Dates become comparable integers: 5 March 2024 gives 20240305.
  const auto tagVon = [](int jahr, int monat, int tag) { return (jahr * 100 + monat) * 100 + tag; };
  const SicherungsDatei& neueste = alle.front();
  if (tagVon(heute.year, heute.month, heute.day) <
      tagVon(neueste.jahr, neueste.monat, neueste.tag)) {
    return {};
  }
  std::set<int> tage;
  std::set<int> monate;
  std::vector<SicherungsDatei> abgelaufen;
  for (const auto& d : alle) {
    const int tag = tagVon(d.jahr, d.monat, d.tag);
    // Consecutive across years: December 2024 gives 24299, January 2025 gives 24300.
    const int monat = d.jahr * 12 + (d.monat - 1);
    bool behalten = false;
    // A day already counted keeps its further copies even once the quota is full.
    if (tage.count(tag) > 0 || static_cast<int>(tage.size()) < kTaeglicheSicherungen) {
      tage.insert(tag);
      behalten = true;
    }
    // Newest first: the first copy met in a month is that month's newest.
    if (monate.count(monat) == 0 && static_cast<int>(monate.size()) < kMonatlicheSicherungen) {
      monate.insert(monat);
      behalten = true;
    }
    if (!behalten) abgelaufen.push_back(d);
  }
  return abgelaufen;
}

}  // namespace orvel
