#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "reports/pdf_formular_daten.h"

namespace orvel {

// The statements that count one employer's services for the report form, and the
// reading of their result rows. Statements are joined only from constant text and
// numbers. The bounds are milliseconds since the epoch, none when the bound is unset.
class PdfAuswertung {
 public:
  using Wert = std::variant<std::monostate, std::int64_t, double, std::string>;
  using Zeile = std::map<std::string, Wert>;

  // Services per pay group ("AnzABCDid", "gruppe", "name").
  static std::string zaehlAnweisung(std::int64_t benutzerId, std::int64_t gemeindeId,
                                    std::optional<std::int64_t> von,
                                    std::optional<std::int64_t> bis);
  // The smallest hour factor of all group-D items ("Minimum").
  static std::string minimumAnweisung();
  static std::optional<double> minimum(const std::vector<Zeile>& minimumZeilen);
  // Group-D services longer than the minimum; none when there is no minimum (no group-D
  // item at all): then there is nothing to ask and the list stays empty.
  static std::optional<std::string> kasualienAnweisung(std::int64_t benutzerId,
                                                       std::int64_t gemeindeId,
                                                       std::optional<double> minimum,
                                                       std::optional<std::int64_t> von,
                                                       std::optional<std::int64_t> bis);

  // Counts as text ("__________" for a group without services); rows of groups other
  // than A to D are ignored. Throws ExportFehler when a column is missing or has the wrong type.
  static PdfZaehlung zaehlung(const std::vector<Zeile>& zaehlZeilen, std::optional<double> minimum,
                              const std::vector<Zeile>& kasualienZeilen);
};

}  // namespace orvel
