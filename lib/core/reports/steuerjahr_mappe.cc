#include "reports/steuerjahr_mappe.h"

#include <map>

#include "util/zeit.h"

namespace orvel {

namespace {

std::string zelle(char spalte, std::size_t zeile) { return spalte + std::to_string(zeile + 1); }

}  // namespace

Arbeitsmappe SteuerjahrMappe::erstellen(const std::string& benutzerName, const FreibetragJahr& jahr,
                                        const std::vector<UebersichtDienst>& dienste) {
  const std::string jahrText = std::to_string(jahr.jahr());
  Arbeitsmappe mappe("Steuerjahr " + jahrText);
  Arbeitsblatt& blatt = mappe.blatt(0);
  blatt.zeileAnhaengen({"Übungsleiterfreibetrag " + jahrText + " – " + benutzerName});
  blatt.zeileAnhaengen({});
  const std::size_t kopf = blatt.zeileAnhaengen(
      {"Dienstgeber", "Datum", "Dienst", "Stunden", "Stundensatz", "Vergütung", "km"});
  for (std::size_t s = 0; s < 7; ++s) blatt.stilSetzen(kopf, s, ZellStil::Grau);

  std::vector<std::string> summenZellen;
  double gesamtWert = 0;
  for (const FreibetragJahr::Dienstgeber& geber : jahr.dienstgeber()) {
    const std::size_t erste = blatt.benutzteZeilen();
    double stunden = 0, km = 0;
    for (const UebersichtDienst& d : dienste) {
      if (d.gemeindeNr != geber.nr) continue;
      const auto beginn = fromEpochMillis(d.beginn);
      const double satz = d.satz.value_or(0);
      // A text that is no number counts 0 here, as on the overview.
      const double kmWert = d.km ? d.km->wert().value_or(0) : 0;
      const std::size_t z = blatt.benutzteZeilen();
      blatt.zeileAnhaengen({geber.name,
                            beginn ? ZellWert(Datum{beginn->year, beginn->month, beginn->day})
                                   : ZellWert(std::monostate{}),
                            d.art, d.stunden, satz,
                            Formel{"=" + zelle('D', z) + "*" + zelle('E', z), d.stunden * satz},
                            kmWert});
      blatt.stilSetzen(z, 4, ZellStil::Euro);
      blatt.stilSetzen(z, 5, ZellStil::Euro);
      stunden += d.stunden;
      km += kmWert;
    }
    const std::size_t letzte = blatt.benutzteZeilen() - 1;
    const std::string bereich = zelle('D', erste) + ":" + zelle('D', letzte);
    const std::size_t summe = blatt.zeileAnhaengen(
        {"Summe " + geber.name, std::monostate{}, std::monostate{},
         Formel{"=SUM(" + bereich + ")", stunden}, std::monostate{},
         Formel{"=ROUND(SUM(" + zelle('F', erste) + ":" + zelle('F', letzte) + "),2)",
                geber.einnahmen.euro()},
         Formel{"=SUM(" + zelle('G', erste) + ":" + zelle('G', letzte) + ")", km}});
    blatt.stilSetzen(summe, 3, ZellStil::ZweiNachkommastellen);
    blatt.stilSetzen(summe, 5, ZellStil::Euro);
    summenZellen.push_back(zelle('F', summe));
    gesamtWert += geber.einnahmen.euro();
    blatt.zeileAnhaengen({});
  }

  std::string gesamtFormel = "=0";
  if (!summenZellen.empty()) {
    gesamtFormel = "=";
    for (std::size_t i = 0; i < summenZellen.size(); ++i) {
      gesamtFormel += (i ? "+" : "") + summenZellen[i];
    }
  }
  const auto zeile = [&](const std::string& text, ZellWert wert) {
    const std::size_t z = blatt.zeileAnhaengen(
        {text, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, wert});
    blatt.stilSetzen(z, 5, ZellStil::Euro);
    return z;
  };
  const double freibetrag = jahr.freibetrag().euro();
  const std::size_t einnahmen = zeile(kEinnahmen, Formel{gesamtFormel, gesamtWert});
  const std::size_t betrag = zeile("Übungsleiterfreibetrag " + jahrText, freibetrag);
  const std::size_t genutzt =
      zeile(kGenutzt, Formel{"=MIN(" + zelle('F', einnahmen) + "," + zelle('F', betrag) + ")",
                             jahr.genutzt().euro()});
  zeile(kFrei, Formel{"=" + zelle('F', betrag) + "-" + zelle('F', genutzt), jahr.rest().euro()});
  blatt.zeileAnhaengen({});
  for (const FreibetragJahr::Dienstgeber& geber : jahr.dienstgeber()) {
    zeile("Anteil am Freibetrag: " + geber.name, jahr.anteil(geber).euro());
  }
  for (std::size_t s : {std::size_t{0}, std::size_t{2}}) blatt.automatischeBreiteSetzen(s);
  blatt.spaltenBreiteSetzen(1, 11);
  return mappe;
}

}  // namespace orvel
