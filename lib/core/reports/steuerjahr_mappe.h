#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "daten/jahres_uebersicht_abfrage.h"
#include "reports/arbeitsmappe.h"
#include "reports/freibetrag_jahr.h"
#include "reports/kilometergeld.h"

namespace orvel {

// The tax year as a workbook for the tax adviser: per employer its services (date, service,
// hours, rate, pay, km) with sums, then the allowance lines. Pay and sums are formulas, each
// service worth hours times its own rate and an employer's sum rounded to cents as the
// statement rounds it; the allowance and the employers' parts are the overview's figures.
// Beside each service its kilometres driven (twice where the parish pays the way back), the
// parish's rate per km and the kilometre money, as formulas, with sums; at the end per parish
// and in total the services with kilometres, the kilometres driven and the kilometre money
// (fahrtkostenBerechnen), and a note for each service whose kilometres are no number, which
// counts in none of them.
class SteuerjahrMappe {
 public:
  static constexpr const char* kEinnahmen = "Einnahmen gesamt";
  static constexpr const char* kGenutzt = "Davon durch den Freibetrag gedeckt";
  static constexpr const char* kFrei = "Freibetrag noch frei";

  // dienste: the year's services by begin, as FreibetragJahr was made from.
  // erstattungen: what each parish pays for the way; one not named pays none, there and back.
  static Arbeitsmappe erstellen(
      const std::string& benutzerName, const FreibetragJahr& jahr,
      const std::vector<UebersichtDienst>& dienste,
      const std::map<std::int64_t, KilometerErstattung>& erstattungen = {});
  static constexpr const char* kDiensteMitKm = "Dienste mit km";
  static constexpr const char* kKmGefahren = "km gefahren";
  static constexpr const char* kKilometergeld = "Kilometergeld";
};

}  // namespace orvel
