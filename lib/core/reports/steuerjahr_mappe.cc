#include "reports/steuerjahr_mappe.h"

#include <map>

#include "util/zeit.h"

namespace orvel {

namespace {

std::string zelle(char spalte, std::size_t zeile) { return spalte + std::to_string(zeile + 1); }

}  // namespace

Arbeitsmappe SteuerjahrMappe::erstellen(
    const std::string& benutzerName, const FreibetragJahr& jahr,
    const std::vector<UebersichtDienst>& dienste,
    const std::map<std::int64_t, KilometerErstattung>& erstattungen) {
  const std::string jahrText = std::to_string(jahr.jahr());
  Arbeitsmappe mappe("Steuerjahr " + jahrText);
  Arbeitsblatt& blatt = mappe.blatt(0);
  blatt.zeileAnhaengen({"Übungsleiterfreibetrag " + jahrText + " – " + benutzerName});
  blatt.zeileAnhaengen({});
  const std::size_t kopf =
      blatt.zeileAnhaengen({"Dienstgeber", "Datum", "Dienst", "Stunden", "Stundensatz", "Vergütung",
                            "km", kKmGefahren, "Kilometersatz", kKilometergeld});
  for (std::size_t s = 0; s < 10; ++s) blatt.stilSetzen(kopf, s, ZellStil::Grau);

  // Per parish: its travel figures, the rows of its sums and of its services.
  struct Fahrten {
    std::string name;
    Fahrtkosten fahrt;
    std::size_t erste = 0, letzte = 0, summe = 0;
  };
  std::vector<Fahrten> fahrten;
  std::vector<std::string> summenZellen;
  double gesamtWert = 0;
  for (const FreibetragJahr::Dienstgeber& geber : jahr.dienstgeber()) {
    const auto gefunden = erstattungen.find(geber.nr);
    const KilometerErstattung erstattung =
        gefunden == erstattungen.end() ? KilometerErstattung{} : gefunden->second;
    const std::size_t erste = blatt.benutzteZeilen();
    double stunden = 0, km = 0;
    std::vector<FahrtDienst> wege;
    for (const UebersichtDienst& d : dienste) {
      if (d.gemeindeNr != geber.nr) continue;
      wege.push_back({d.beginn, d.km});
      const auto beginn = fromEpochMillis(d.beginn);
      const double satz = d.satz.value_or(0);
      // A text that is no number stays out of every kilometre figure; a note names it.
      const std::optional<double> kmWert = d.km ? d.km->wert() : std::optional<double>(0.0);
      const std::size_t z = blatt.benutzteZeilen();
      std::vector<ZellWert> zellen;
      zellen.reserve(10);
      zellen.emplace_back(geber.name);
      if (beginn) {
        zellen.emplace_back(Datum{beginn->year, beginn->month, beginn->day});
      } else {
        zellen.emplace_back(std::monostate{});
      }
      zellen.emplace_back(d.art);
      zellen.emplace_back(d.stunden);
      zellen.emplace_back(satz);
      zellen.emplace_back(Formel{"=" + zelle('D', z) + "*" + zelle('E', z), d.stunden * satz});
      if (kmWert) {
        zellen.emplace_back(*kmWert);
      } else {
        zellen.emplace_back(std::monostate{});
      }
      if (kmWert) {
        zellen.push_back(Formel{"=" + zelle('G', z) + (erstattung.hinUndZurueck ? "*2" : ""),
                                erstattung.gefahren(*kmWert)});
        if (erstattung.satz) {
          zellen.push_back(erstattung.satz->euro());
          zellen.push_back(Formel{"=" + zelle('H', z) + "*" + zelle('I', z),
                                  erstattung.gefahren(*kmWert) * erstattung.satz->euro()});
        }
      }
      blatt.zeileAnhaengen(zellen);
      blatt.stilSetzen(z, 4, ZellStil::Euro);
      blatt.stilSetzen(z, 5, ZellStil::Euro);
      if (kmWert && erstattung.satz) {
        blatt.stilSetzen(z, 8, ZellStil::Euro);
        blatt.stilSetzen(z, 9, ZellStil::Euro);
      }
      stunden += d.stunden;
      km += kmWert.value_or(0);
    }
    const Fahrtkosten fahrt = fahrtkostenBerechnen(erstattung, wege);
    const std::size_t letzte = blatt.benutzteZeilen() - 1;
    const std::string bereich = zelle('D', erste) + ":" + zelle('D', letzte);
    const auto spaltenBereich = [&](char spalte) {
      return zelle(spalte, erste) + ":" + zelle(spalte, letzte);
    };
    std::vector<ZellWert> summenZeile{
        "Summe " + geber.name,
        std::monostate{},
        std::monostate{},
        Formel{"=SUM(" + bereich + ")", stunden},
        std::monostate{},
        Formel{"=ROUND(SUM(" + spaltenBereich('F') + "),2)", geber.einnahmen.euro()},
        Formel{"=SUM(" + spaltenBereich('G') + ")", km},
        Formel{"=SUM(" + spaltenBereich('H') + ")", fahrt.kilometer}};
    if (fahrt.betrag) {
      summenZeile.push_back(std::monostate{});
      summenZeile.push_back(
          Formel{"=ROUND(SUM(" + spaltenBereich('J') + "),2)", fahrt.betrag->euro()});
    }
    const std::size_t summe = blatt.zeileAnhaengen(summenZeile);
    blatt.stilSetzen(summe, 3, ZellStil::ZweiNachkommastellen);
    blatt.stilSetzen(summe, 5, ZellStil::Euro);
    if (fahrt.betrag) blatt.stilSetzen(summe, 9, ZellStil::Euro);
    summenZellen.push_back(zelle('F', summe));
    gesamtWert += geber.einnahmen.euro();
    fahrten.push_back({geber.name, fahrt, erste, letzte, summe});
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
  // The travel figures, each a formula on the parish's rows.
  blatt.zeileAnhaengen({});
  const auto fahrtZeile = [&](const std::string& text, ZellWert wert, bool euro) {
    const std::size_t z = blatt.zeileAnhaengen(
        {text, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, wert});
    if (euro) blatt.stilSetzen(z, 5, ZellStil::Euro);
    return zelle('F', z);
  };
  std::string diensteGesamt, kmGesamt, geldGesamt;
  Fahrtkosten gesamt;
  for (const Fahrten& f : fahrten) {
    const std::string bereich = zelle('G', f.erste) + ":" + zelle('G', f.letzte);
    diensteGesamt +=
        (diensteGesamt.empty() ? "=" : "+") +
        fahrtZeile(std::string(kDiensteMitKm) + ": " + f.name,
                   Formel{"=COUNTIF(" + bereich + ",\">0\")", static_cast<double>(f.fahrt.dienste)},
                   false);
    kmGesamt += (kmGesamt.empty() ? "=" : "+") +
                fahrtZeile(std::string(kKmGefahren) + ": " + f.name,
                           Formel{"=" + zelle('H', f.summe), f.fahrt.kilometer}, false);
    if (f.fahrt.betrag) {
      geldGesamt += (geldGesamt.empty() ? "=" : "+") +
                    fahrtZeile(std::string(kKilometergeld) + ": " + f.name,
                               Formel{"=" + zelle('J', f.summe), f.fahrt.betrag->euro()}, true);
    }
    gesamt += f.fahrt;
  }
  if (!fahrten.empty()) {
    fahrtZeile(std::string(kDiensteMitKm) + " gesamt",
               Formel{diensteGesamt, static_cast<double>(gesamt.dienste)}, false);
    fahrtZeile(std::string(kKmGefahren) + " gesamt", Formel{kmGesamt, gesamt.kilometer}, false);
    if (gesamt.betrag) {
      fahrtZeile(std::string(kKilometergeld) + " gesamt", Formel{geldGesamt, gesamt.betrag->euro()},
                 true);
    }
  }
  for (const Fahrten& f : fahrten) {
    for (const FahrtDienst& d : f.fahrt.keineZahl) {
      blatt.zeileAnhaengen({kilometerKeineZahlText(d.km ? d.km->text() : "", d.beginn, f.name)});
    }
  }
  for (std::size_t s : {std::size_t{0}, std::size_t{2}}) blatt.automatischeBreiteSetzen(s);
  blatt.spaltenBreiteSetzen(1, 11);
  return mappe;
}

}  // namespace orvel
