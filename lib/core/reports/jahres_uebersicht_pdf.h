#pragma once

#include <vector>

#include "reports/jahres_uebersicht_pdf_daten.h"

namespace orvel {

// The year overview on one A4 page: the numbers per employer with their total, the chart
// per month (or year) with its legend, and the bars per pay group. Drawn on the report
// form's PDF stack, in the colours of the light theme. Whatever the data, the page stays one
// page: employers and pay groups that find no room are left out (the total counts them).
class JahresUebersichtPdf {
 public:
  // Throws ExportFehler (for example when a font is missing).
  static std::vector<unsigned char> erstelleBytes(const UebersichtPdfDaten& daten,
                                                  bool komprimieren = true);
};

}  // namespace orvel
