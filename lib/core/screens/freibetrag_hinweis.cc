#include "screens/freibetrag_hinweis.h"

#include <map>
#include <set>

#include "daten/freibetrag_repository.h"
#include "daten/jahres_uebersicht_abfrage.h"
#include "reports/freibetrag_jahr.h"
#include "util/zeit.h"

namespace orvel {

std::optional<std::string> FreibetragHinweis::nachDemSpeichern(
    std::int64_t benutzerNr, const std::vector<std::int64_t>& beginne) {
  std::map<int, std::size_t> dienstJeJahr;
  for (std::int64_t beginn : beginne) {
    if (const auto zeit = fromEpochMillis(beginn)) ++dienstJeJahr[zeit->year];
  }
  std::string text;
  std::map<int, std::set<int>> neuGemeldet;
  daten::FreibetragRepository gemerkt(_app.database());
  try {
    JahresUebersichtAbfrage abfrage(_app.database());
    const std::int64_t jetzt = _app.uhr().jetztMs();
    for (const auto& [jahr, anzahl] : dienstJeJahr) {
      const std::optional<Geld> freibetrag = freibetragFuer(jahr, _app.einstellungen().werte());
      if (!freibetrag) continue;
      const FreibetragJahr jahrStand(jahr, *freibetrag, abfrage.dienste(benutzerNr, jahr), jetzt);
      const std::set<int> schon = gemerkt.gemeldeteSchwellen(benutzerNr, jahr);
      bool neu = false;
      for (int schwelle : kSchwellen) {
        if (jahrStand.einnahmen().cent() * 100 < jahrStand.freibetrag().cent() * schwelle) continue;
        if (schon.count(schwelle) != 0) continue;
        neuGemeldet[jahr].insert(schwelle);
        neu = true;
      }
      if (neu) text += (text.empty() ? "" : " ") + jahrStand.hinweisText(anzahl);
    }
  } catch (const std::exception&) {
    // The figures cannot be read: the save stands, and there is nothing to say.
    return std::nullopt;
  }
  if (!neuGemeldet.empty()) {
    try {
      gemerkt.schwellenGemeldet(benutzerNr, neuGemeldet);
    } catch (const std::exception&) {
      // The threshold was passed all the same, so the hint is shown; what could not be
      // remembered is announced once more with the next save.
    }
  }
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace orvel
