#include "reports/kilometergeld.h"

#include <cstdio>

#include "util/zeit.h"

namespace orvel {

Fahrtkosten& Fahrtkosten::operator+=(const Fahrtkosten& andere) {
  dienste += andere.dienste;
  kilometer += andere.kilometer;
  if (andere.betrag) betrag = betrag.value_or(Geld()) + *andere.betrag;
  keineZahl.insert(keineZahl.end(), andere.keineZahl.begin(), andere.keineZahl.end());
  return *this;
}

Fahrtkosten fahrtkostenBerechnen(const KilometerErstattung& erstattung,
                                 const std::vector<FahrtDienst>& dienste) {
  Fahrtkosten ergebnis;
  for (const FahrtDienst& dienst : dienste) {
    if (!dienst.km) continue;
    const std::optional<double>& km = dienst.km->wert();
    if (!km) {
      ergebnis.keineZahl.push_back(dienst);
      continue;
    }
    if (*km > 0) ++ergebnis.dienste;
    ergebnis.kilometer += erstattung.gefahren(*km);
  }
  if (erstattung.satz)
    ergebnis.betrag = Geld::ausEuro(ergebnis.kilometer * erstattung.satz->euro());
  return ergebnis;
}

Fahrtkosten fahrtkostenBerechnen(const daten::ExportGemeinde& gemeinde,
                                 const std::vector<daten::AbrechnungsDienst>& dienste) {
  std::vector<FahrtDienst> fahrten;
  fahrten.reserve(dienste.size());
  for (const daten::AbrechnungsDienst& dienst : dienste) {
    fahrten.push_back({dienst.datumVon, dienst.km});
  }
  return fahrtkostenBerechnen(KilometerErstattung::von(gemeinde), fahrten);
}

std::string kilometerKeineZahlText(const std::string& kmText, std::int64_t beginn,
                                   const std::string& gemeindeName) {
  std::string tag = "?";
  if (const std::optional<LocalDateTime> zeit = fromEpochMillis(beginn)) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", zeit->day, zeit->month, zeit->year);
    tag = text;
  }
  return "Die Kilometerangabe „" + kmText + "“ beim Dienst vom " + tag + " für „" + gemeindeName +
         "“ ist keine Zahl.";
}

}  // namespace orvel
