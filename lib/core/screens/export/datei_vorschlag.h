#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// The name the save dialog of an export suggests: the kind of document, the parish (or how
// many when there are several) and the period, e.g. "Abrechnung St. Jakob Süd 2026-12.xlsx",
// "Abrechnung 2026-12 (3 Dienstgeber).xlsx", "Mitteilung St. Jakob Süd 2026.pdf". The period
// is one month "JJJJ-MM", a whole calendar year "JJJJ", else "JJJJ-MM bis JJJJ-MM" (or "ab …",
// "bis …" with one bound); without a period it is left out. Bounds in milliseconds, both
// inclusive, as the export screens hold them. A "/" of a name becomes "-".
std::string exportDateiVorschlag(const std::string& art, const std::vector<std::string>& gemeinden,
                                 std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                                 const std::string& endung);

}  // namespace orvel
