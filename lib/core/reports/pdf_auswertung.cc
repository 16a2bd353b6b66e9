#include "reports/pdf_auswertung.h"

#include "reports/export_fehler.h"

namespace orvel {

namespace {

const std::string kLeeresFeld(10, '_');

const PdfAuswertung::Wert& spalte(const PdfAuswertung::Zeile& zeile, const std::string& name) {
  auto it = zeile.find(name);
  if (it == zeile.end()) throw ExportFehler("Spalte „" + name + "“ fehlt im Abfrageergebnis");
  return it->second;
}

[[noreturn]] void falscherTyp(const std::string& name) {
  throw ExportFehler("Spalte „" + name + "“ hat einen unerwarteten Typ");
}

std::int64_t ganzzahl(const PdfAuswertung::Zeile& zeile, const std::string& name) {
  const auto& wert = spalte(zeile, name);
  if (const auto* zahl = std::get_if<std::int64_t>(&wert)) return *zahl;
  falscherTyp(name);
}

// SQLite hands back whole-numbered reals of a numeric column as integers.
std::optional<double> reellOderNichts(const PdfAuswertung::Zeile& zeile, const std::string& name) {
  const auto& wert = spalte(zeile, name);
  if (std::holds_alternative<std::monostate>(wert)) return std::nullopt;
  if (const auto* zahl = std::get_if<double>(&wert)) return *zahl;
  if (const auto* zahl = std::get_if<std::int64_t>(&wert)) return static_cast<double>(*zahl);
  falscherTyp(name);
}

std::optional<std::string> textOderNichts(const PdfAuswertung::Zeile& zeile,
                                          const std::string& name) {
  const auto& wert = spalte(zeile, name);
  if (std::holds_alternative<std::monostate>(wert)) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&wert)) return *text;
  falscherTyp(name);
}

}  // namespace

std::optional<double> PdfAuswertung::minimum(const std::vector<Zeile>& minimumZeilen) {
  if (minimumZeilen.empty()) return std::nullopt;
  return reellOderNichts(minimumZeilen.front(), "Minimum");
}

PdfZaehlung PdfAuswertung::zaehlung(const std::vector<Zeile>& zaehlZeilen,
                                    std::optional<double> minimum,
                                    const std::vector<Zeile>& kasualienZeilen) {
  PdfZaehlung ergebnis{kLeeresFeld, kLeeresFeld, kLeeresFeld, kLeeresFeld,
                       kLeeresFeld, minimum,     {}};
  for (const auto& zeile : zaehlZeilen) {
    auto gruppe = textOderNichts(zeile, "gruppe");
    if (!gruppe) continue;
    std::string* ziel = *gruppe == "A"   ? &ergebnis.anzahlA
                        : *gruppe == "B" ? &ergebnis.anzahlB
                        : *gruppe == "C" ? &ergebnis.anzahlC
                        : *gruppe == "D" ? &ergebnis.anzahlD
                                         : nullptr;
    if (ziel != nullptr) *ziel = std::to_string(ganzzahl(zeile, "AnzABCDid"));
  }
  for (const auto& zeile : kasualienZeilen) {
    Kasualie kasualie;
    kasualie.dienstart = textOderNichts(zeile, "Dienstart").value_or("");
    kasualie.stundenFaktor = reellOderNichts(zeile, "stundenFaktor");
    kasualie.datumVon = ganzzahl(zeile, "datum_von");
    // The form shows only the begin; an entry without an end still counts.
    const auto& bis = spalte(zeile, "datum_bis");
    kasualie.datumBis = std::holds_alternative<std::monostate>(bis) ? kasualie.datumVon
                                                                    : ganzzahl(zeile, "datum_bis");
    ergebnis.kasualien.push_back(std::move(kasualie));
  }
  return ergebnis;
}

}  // namespace orvel
