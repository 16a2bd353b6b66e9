#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/entgelt.h"
#include "daten/gemeinde.h"
#include "daten/kalender_repository.h"
#include "kalender/kalender_termin.h"

namespace orvel::kalender {

// Proposes the employer and the pay-rate item of an event. A rule the user taught wins; then
// an employer whose name or place, an item whose name or a word of it stands in the event's
// place or title (the longest hit, so "Gottesdienst mit Abendmahl" beats "Gottesdienst");
// then the default marks. Comparisons ignore case.
class KalenderZuordnung {
 public:
  KalenderZuordnung(std::vector<daten::Gemeinde> gemeinden, std::vector<daten::Entgelt> entgelte,
                    std::vector<daten::KalenderRegel> regeln);

  std::optional<std::int64_t> gemeindeFuer(const KalenderTermin& termin) const;
  std::optional<std::int64_t> entgeltFuer(const KalenderTermin& termin) const;

  // The word a choice in the preview is remembered under: the place (else the title) for an
  // employer, the title for an item; lower case, without surrounding blanks.
  static std::string wortFuerGemeinde(const KalenderTermin& termin);
  static std::string wortFuerEntgelt(const KalenderTermin& termin);

 private:
  std::optional<std::int64_t> _regel(const char* art, const std::string& text) const;

  std::vector<daten::Gemeinde> _gemeinden;
  std::vector<daten::Entgelt> _entgelte;
  std::vector<daten::KalenderRegel> _regeln;
};

}  // namespace orvel::kalender
