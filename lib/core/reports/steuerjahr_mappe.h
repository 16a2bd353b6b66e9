#pragma once

#include <string>
#include <vector>

#include "daten/jahres_uebersicht_abfrage.h"
#include "reports/arbeitsmappe.h"
#include "reports/freibetrag_jahr.h"

namespace orvel {

// The tax year as a workbook for the tax adviser: per employer its services (date, service,
// hours, rate, pay, km) with sums, then the allowance lines. Pay and sums are formulas, each
// service worth hours times its own rate and an employer's sum rounded to cents as the
// statement rounds it; the allowance and the employers' parts are the overview's figures.
class SteuerjahrMappe {
 public:
  static constexpr const char* kEinnahmen = "Einnahmen gesamt";
  static constexpr const char* kGenutzt = "Davon durch den Freibetrag gedeckt";
  static constexpr const char* kFrei = "Freibetrag noch frei";

  // dienste: the year's services by begin, as FreibetragJahr was made from.
  static Arbeitsmappe erstellen(const std::string& benutzerName, const FreibetragJahr& jahr,
                                const std::vector<UebersichtDienst>& dienste);
};

}  // namespace orvel
