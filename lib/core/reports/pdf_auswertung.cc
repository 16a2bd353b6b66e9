#include "reports/pdf_auswertung.h"

#include <string>
#include <utility>

namespace orvel {

PdfZaehlung PdfAuswertung::zaehlung(const std::vector<daten::GruppenAnzahl>& anzahlen,
                                    std::optional<double> minimum,
                                    std::vector<daten::KasualienDienst> kasualien) {
  const std::string leer(10, '_');
  PdfZaehlung ergebnis{leer, leer, leer, leer, leer, minimum, std::move(kasualien)};
  for (const daten::GruppenAnzahl& zeile : anzahlen) {
    if (!zeile.gruppe) continue;
    const std::string& gruppe = *zeile.gruppe;
    std::string* ziel = gruppe == "A"   ? &ergebnis.anzahlA
                        : gruppe == "B" ? &ergebnis.anzahlB
                        : gruppe == "C" ? &ergebnis.anzahlC
                        : gruppe == "D" ? &ergebnis.anzahlD
                                        : nullptr;
    if (ziel != nullptr) *ziel = std::to_string(zeile.anzahl);
  }
  return ergebnis;
}

}  // namespace orvel
