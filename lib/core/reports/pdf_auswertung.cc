#include "reports/pdf_auswertung.h"

#include <cmath>

#include "reports/export_fehler.h"
#include "util/dezimal.h"

namespace orvel {

namespace {

const std::string kLeeresFeld(10, '_');

std::string vonKlausel(std::optional<std::int64_t> von) {
  return von ? "AND datum_von >= " + std::to_string(*von) : "";
}

std::string bisKlausel(std::optional<std::int64_t> bis) {
  return bis ? "AND datum_bis <= " + std::to_string(*bis) : "";
}

// A real as SQL text that SQLite reads back as the same double. Infinity, which the shared
// decimal text cannot spell, is written as a literal beyond the range of a double.
std::string sqlZahl(double wert) {
  if (std::isinf(wert)) return wert > 0 ? "9e999" : "-9e999";
  return kuerzesteDezimal(wert);
}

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

std::string PdfAuswertung::zaehlAnweisung(std::int64_t benutzerId, std::int64_t gemeindeId,
                                          std::optional<std::int64_t> von,
                                          std::optional<std::int64_t> bis) {
  return "SELECT COUNT(d.entgelt_id) AS AnzABCDid, e.gruppe, g.name\n\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerId) +
         "\n              AND d.gemeinde_id = " + std::to_string(gemeindeId) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id " +
         vonKlausel(von) + " " + bisKlausel(bis) + "\n            GROUP BY e.gruppe;";
}

std::string PdfAuswertung::minimumAnweisung() {
  return "SELECT MIN(stundenFaktor) AS Minimum\n"
         "            FROM EntgeltTabelle\n"
         "            WHERE gruppe = 'D'";
}

std::optional<double> PdfAuswertung::minimum(const std::vector<Zeile>& minimumZeilen) {
  if (minimumZeilen.empty()) return std::nullopt;
  return reellOderNichts(minimumZeilen.front(), "Minimum");
}

std::optional<std::string> PdfAuswertung::kasualienAnweisung(std::int64_t benutzerId,
                                                             std::int64_t gemeindeId,
                                                             std::optional<double> minimum,
                                                             std::optional<std::int64_t> von,
                                                             std::optional<std::int64_t> bis) {
  if (!minimum) return std::nullopt;
  return "SELECT e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor, d.datum_von, "
         "d.datum_bis\n"
         "  FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "  WHERE b.benutzer_id = " +
         std::to_string(benutzerId) + "\n    AND d.gemeinde_id = " + std::to_string(gemeindeId) +
         "\n    AND d.benutzer_id = b.benutzer_id"
         "\n    AND d.entgelt_id = e.entgelt_id"
         "\n    AND d.gemeinde_id = g.gemeinde_id"
         "\n    AND e.gruppe = 'D'"
         "\n    AND e.stundenFaktor > " +
         sqlZahl(*minimum) + "\n    " + vonKlausel(von) + " " + bisKlausel(bis) +
         "\n  GROUP BY d.datum_von;";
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
