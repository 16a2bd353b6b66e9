#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "reports/pdf_formular_daten.h"

namespace orvel {

// The reading of the rows that count one employer's services for the report form; the
// statements are daten::ExportRepository's.
class PdfAuswertung {
 public:
  using Wert = std::variant<std::monostate, std::int64_t, double, std::string>;
  using Zeile = std::map<std::string, Wert>;

  // The minimum of the rows of daten::ExportRepository::minimumZeilen().
  static std::optional<double> minimum(const std::vector<Zeile>& minimumZeilen);
  // Counts as text ("__________" for a group without services); rows of groups other
  // than A to D are ignored. Throws ExportFehler when a column is missing or has the wrong type.
  static PdfZaehlung zaehlung(const std::vector<Zeile>& zaehlZeilen, std::optional<double> minimum,
                              const std::vector<Zeile>& kasualienZeilen);
};

}  // namespace orvel
