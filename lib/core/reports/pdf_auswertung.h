#pragma once

#include <optional>
#include <vector>

#include "daten/export_repository.h"
#include "reports/pdf_formular_daten.h"

namespace orvel {

// The counts of one employer's copy of the report form, from the tallies that
// daten::ExportRepository reads.
class PdfAuswertung {
 public:
  // Counts as text ("__________" for a group without services); rows of groups other than A
  // to D are ignored.
  static PdfZaehlung zaehlung(const std::vector<daten::GruppenAnzahl>& anzahlen,
                              std::optional<double> minimum,
                              std::vector<daten::KasualienDienst> kasualien);
};

}  // namespace orvel
