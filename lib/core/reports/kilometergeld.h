#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/export_repository.h"
#include "daten/gemeinde.h"
#include "util/geld.h"
#include "util/kilometer.h"

namespace orvel {

// What a parish pays for the way to its services: a rate per km (none: it pays none) and
// whether the way back is paid too, when the typed kilometres are the one-way distance.
struct KilometerErstattung {
  std::optional<Geld> satz;
  bool hinUndZurueck = true;

  static KilometerErstattung von(const daten::Gemeinde& gemeinde) {
    return {gemeinde.kmSatz, gemeinde.hinUndZurueck};
  }
  static KilometerErstattung von(const daten::ExportGemeinde& gemeinde) {
    return {gemeinde.kmSatz, gemeinde.hinUndZurueck};
  }
  // The kilometres driven for typed ones: twice with the way back.
  double gefahren(double km) const { return hinUndZurueck ? km * 2 : km; }
};

// A rate per km as typed on the employer form: "0,30", "0,3", "0.30", "0,35 €", blanks around
// it; at most two decimals (whole cents). None for anything else, a negative rate included;
// the empty text, which means no kilometre money, is the caller's.
std::optional<Geld> kilometerSatzAusText(const std::string& text);
inline constexpr const char* kKilometerSatzKeinBetrag =
    "Bitte das Kilometergeld in Euro je km eingeben, z. B. 0,30.";

// One service as the travel figures see it: its begin names it in a note.
struct FahrtDienst {
  std::int64_t beginn = 0;  // epoch millis
  std::optional<Kilometer> km;
};

// A parish's travel figures for a set of services.
struct Fahrtkosten {
  // Services whose kilometres are a number above 0.
  std::int64_t dienste = 0;
  // Kilometres driven: the typed ones, twice where the way back is paid.
  double kilometer = 0;
  // The kilometre money; none when the parish pays none.
  std::optional<Geld> betrag;
  // Services whose kilometre text is no number: counted nowhere above, each named by a note.
  std::vector<FahrtDienst> keineZahl;

  // Several parishes together: their counts and kilometres, and their amounts as cents.
  Fahrtkosten& operator+=(const Fahrtkosten& andere);
};

// A parish's kilometre money for a set of services, as the statement's formulas compute it:
// each service is worth its kilometres times the rate (times 2 with the way back, column H
// "=G12*$G$6*2"), and the parish pays the sum rounded to cents ("=ROUND(SUM(H…),2)"). The
// kilometres driven times the rate equal that sum up to the last binary digit, which the
// spreadsheet's 15 significant digits leave out before rounding (as Verguetung::fuerStunden).
// Every figure of the program that shows kilometre money comes from here.
Fahrtkosten fahrtkostenBerechnen(const KilometerErstattung& erstattung,
                                 const std::vector<FahrtDienst>& dienste);
// The same, one service at a time, for services read one after the other and not kept.
class FahrtkostenSammler {
 public:
  explicit FahrtkostenSammler(const KilometerErstattung& erstattung) : _erstattung(erstattung) {}
  void dazu(const FahrtDienst& dienst);
  Fahrtkosten ergebnis() const;

 private:
  KilometerErstattung _erstattung;
  Fahrtkosten _stand;
};
// The statement's services of one parish.
Fahrtkosten fahrtkostenBerechnen(const daten::ExportGemeinde& gemeinde,
                                 const std::vector<daten::AbrechnungsDienst>& dienste);

// "Die Kilometerangabe „zwölf“ beim Dienst vom 03.05.2026 für „St. Marien“ ist keine Zahl.":
// what the statement says when it stops and the year's figures say in its place.
std::string kilometerKeineZahlText(const std::string& kmText, std::int64_t beginn,
                                   const std::string& gemeindeName);

}  // namespace orvel
