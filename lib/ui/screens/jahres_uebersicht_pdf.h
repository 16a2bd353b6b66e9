#pragma once

#include <vector>

#include "screens/jahres_uebersicht_state.h"

namespace orvel {

// The year overview on one A4 page: the numbers per employer with their total, the chart
// per month (or year) and the bars per pay group. Drawn with cairo, as on screen, in the
// colours of the light theme.
class JahresUebersichtPdf {
 public:
  // heute: the date line, "15.12.2026".
  static std::vector<unsigned char> erstelle(const JahresUebersichtState& state,
                                             const std::string& heute);
};

}  // namespace orvel
