#include "reports/freibetrag_jahr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reports/verguetung.h"
#include "util/zeit.h"

namespace orvel {

namespace {

// What one employer pays for the given services, nothing when none of them has a rate.
class Zahlung {
 public:
  void dazu(const UebersichtDienst& d) { _verguetung.dazu(d.stunden, d.satz); }
  Geld betrag() const { return _verguetung.betrag().value_or(Geld()); }

 private:
  Verguetung::JeDienstgeber _verguetung;
};

}  // namespace

std::optional<Geld> gesetzlicherFreibetrag(int jahr) {
  if (jahr < 2002) return std::nullopt;
  if (jahr <= 2006) return Geld::ausCent(184800);
  if (jahr <= 2012) return Geld::ausCent(210000);
  if (jahr <= 2020) return Geld::ausCent(240000);
  if (jahr <= 2025) return Geld::ausCent(300000);
  return Geld::ausCent(330000);
}

std::optional<Geld> freibetragFuer(int jahr, const Einstellungen& einstellungen) {
  const auto it = einstellungen.freibetraege.find(jahr);
  return it == einstellungen.freibetraege.end() ? gesetzlicherFreibetrag(jahr) : it->second;
}

FreibetragJahr::FreibetragJahr(int jahr, Geld freibetrag,
                               const std::vector<UebersichtDienst>& dienste, std::int64_t jetzt,
                               const std::map<std::int64_t, Geld>& aufteilung)
    : _jahr(jahr), _freibetrag(freibetrag) {
  std::map<std::int64_t, std::size_t> index;
  std::vector<Zahlung> alle, gespielt, geplant, vorDemRand;
  for (const UebersichtDienst& d : dienste) {
    if (index.emplace(d.gemeindeNr, _dienstgeber.size()).second) {
      Dienstgeber geber;
      geber.nr = d.gemeindeNr;
      geber.name = d.gemeindeName;
      _dienstgeber.push_back(std::move(geber));
      alle.emplace_back();
      gespielt.emplace_back();
      geplant.emplace_back();
      vorDemRand.emplace_back();
    }
    const std::size_t i = index[d.gemeindeNr];
    alle[i].dazu(d);
    (d.beginn < jetzt ? gespielt : geplant)[i].dazu(d);
  }
  std::vector<Geld> summen, summenGespielt, summenGeplant;
  for (std::size_t i = 0; i < _dienstgeber.size(); ++i) {
    Dienstgeber& g = _dienstgeber[i];
    g.einnahmen = alle[i].betrag();
    g.gespielt = gespielt[i].betrag();
    g.geplant = geplant[i].betrag();
    summen.push_back(g.einnahmen);
    summenGespielt.push_back(g.gespielt);
    summenGeplant.push_back(g.geplant);
    if (auto it = aufteilung.find(g.nr); it != aufteilung.end()) g.anteilAufgeteilt = it->second;
  }
  _einnahmen = Verguetung::summe(summen);
  _gespielt = Verguetung::summe(summenGespielt);
  _geplant = Verguetung::summe(summenGeplant);

  if (_einnahmen < _freibetrag || dienste.empty()) {
    for (Dienstgeber& g : _dienstgeber) g.anteilNachReihenfolge = g.einnahmen;
    return;
  }
  // The service that takes the running income to the allowance: everything before it is
  // covered in full, its employer gets what the others leave.
  std::size_t rand = dienste.size() - 1;
  double laufend = 0;
  for (std::size_t k = 0; k < dienste.size(); ++k) {
    if (dienste[k].satz) laufend += dienste[k].stunden * *dienste[k].satz;
    if (Geld::ausEuro(laufend) >= _freibetrag) {
      rand = k;
      break;
    }
  }
  for (std::size_t k = 0; k < rand; ++k) vorDemRand[index[dienste[k].gemeindeNr]].dazu(dienste[k]);
  const std::size_t randGeber = index[dienste[rand].gemeindeNr];
  Geld andere;
  for (std::size_t i = 0; i < _dienstgeber.size(); ++i) {
    if (i == randGeber) continue;
    _dienstgeber[i].anteilNachReihenfolge =
        std::min(vorDemRand[i].betrag(), _dienstgeber[i].einnahmen);
    andere += _dienstgeber[i].anteilNachReihenfolge;
  }
  _dienstgeber[randGeber].anteilNachReihenfolge =
      std::clamp(_freibetrag - andere, Geld(), _dienstgeber[randGeber].einnahmen);
  if (const auto beginn = fromEpochMillis(dienste[rand].beginn)) _ausgeschoepft = beginn->month;
}

int FreibetragJahr::prozent() const {
  if (_freibetrag <= Geld()) return 0;
  const int gerundet = static_cast<int>(std::lround(static_cast<double>(_einnahmen.cent()) * 100 /
                                                    static_cast<double>(_freibetrag.cent())));
  // Just below the allowance is not yet all of it.
  return _einnahmen < _freibetrag ? std::min(gerundet, 99) : gerundet;
}

Geld FreibetragJahr::anteil(const Dienstgeber& d) const {
  return d.anteilAufgeteilt.value_or(d.anteilNachReihenfolge);
}

Geld FreibetragJahr::anteilAndere(const Dienstgeber& d) const {
  Geld summe;
  for (const Dienstgeber& g : _dienstgeber) {
    if (g.nr != d.nr) summe += anteil(g);
  }
  return summe;
}

std::optional<std::string> FreibetragJahr::aufteilungFehler(
    int jahr, Geld freibetrag, const std::map<std::int64_t, Geld>& aufteilung) {
  Geld summe;
  for (const auto& [nr, anteil] : aufteilung) {
    if (anteil < Geld()) return std::string("Ein Anteil am Freibetrag kann nicht negativ sein.");
    summe += anteil;
  }
  if (summe <= freibetrag) return std::nullopt;
  return "Die Anteile ergeben zusammen " + summe.text() + " und damit mehr als der " +
         "Übungsleiterfreibetrag " + std::to_string(jahr) + " von " + freibetrag.text() +
         ". Die Aufteilung wurde nicht übernommen.";
}

std::string FreibetragJahr::hinweisText(std::size_t dienste) const {
  return std::string(dienste == 1 ? "Mit diesem Dienst sind " : "Mit diesen Diensten sind ") +
         _einnahmen.text() + " von " + _freibetrag.text() + " Übungsleiterfreibetrag " +
         std::to_string(_jahr) + " erreicht (" + std::to_string(prozent()) + " %).";
}

}  // namespace orvel
