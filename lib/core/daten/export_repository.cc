#include "daten/export_repository.h"

namespace orvel::daten {

namespace {

// The employers at which the user has an entry, each once, in the order of their numbers. Each
// employer is asked whether it has one of the user's entries instead of reading all of them and
// removing the repeats (2.7 instead of 190 million instructions with 100,000 entries).
std::string gemeindenMitDiensten(const std::string& spalten) {
  return "SELECT " + spalten +
         "\n          FROM Gemeinde AS g, Benutzer AS b"
         "\n          WHERE b.benutzer_id = ?"
         "\n            AND EXISTS (SELECT 1 FROM Dienste AS d"
         "\n                        WHERE d.benutzer_id = b.benutzer_id"
         "\n                          AND d.gemeinde_id = g.gemeinde_id)"
         "\n          ORDER BY g.gemeinde_id";
}

const std::string kGemeindenAbrechnung =
    gemeindenMitDiensten("g.name, g.gemeindedefault, g.gemeinde_id, g.vereinbarung");
const std::string kGemeindenFormular = gemeindenMitDiensten(
    "g.name, g.name AS GemeindeName, g.gemeindedefault, g.gemeinde_id, g.vereinbarung, "
    "g.taetigseit, g.km");

// The first row a selection gives, or none. The outer query is flattened into the selection by
// SQLite, so the limit reaches the join itself and the read stops at the first match.
std::string ersteZeile(const std::string& selection) {
  return "SELECT * FROM (" + selection + ") LIMIT 1";
}

const std::string kErsterDienstAbrechnung = ersteZeile(
    "SELECT b.benutzer_id, b.name AS NutzerName, b.ort AS NutzerOrt, b.strasse AS "
    "NutzerStrasse,"
    "\n            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis,"
    "\n            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id,"
    "\n            e.artDesDienstes AS Dienstart, e.gruppe"
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id  = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id");

const std::string kErsterDienstFormular = ersteZeile(
    "SELECT b.benutzer_id, b.name AS NutzerName, b.nachname, b.vorname, b.ort AS "
    "NutzerOrt, b.strasse AS NutzerStrasse, b.pruefungsjahr,"
    "\n            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis,"
    "\n            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id, g.km,"
    "\n            e.artDesDienstes AS Dienstart, e.gruppe"
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id  = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id");

// The joins every statement of one user's services at one employer starts with; the user and
// the employer are its two values.
constexpr const char* kDiensteBeiGemeinde =
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.gemeinde_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id";

// The period's conditions as constant text, its bounds appended to `werte`. Both compare the
// begin: a service belongs to the period in which it begins.
std::string zeitraum(std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                     std::vector<db::Value>& werte) {
  std::string bedingung;
  if (von) {
    bedingung += "\n              AND d.datum_von >= ?";
    werte.emplace_back(*von);
  }
  if (bis) {
    bedingung += "\n              AND d.datum_von <= ?";
    werte.emplace_back(*bis);
  }
  return bedingung;
}

// The two statements differ in their columns; what one of them lacks stays empty.
template <typename T>
std::optional<T> wennDa(const db::Row& row, const char* spalte,
                        std::optional<T> (db::Row::*lesen)(const std::string&) const) {
  if (!row.has(spalte)) return std::nullopt;
  return (row.*lesen)(spalte);
}

std::vector<ExportGemeinde> gemeindenAus(const db::Rows& rows) {
  std::vector<ExportGemeinde> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.integer("gemeinde_id"), row.optText("name"),
                        wennDa(row, "vereinbarung", &db::Row::optText),
                        wennDa(row, "taetigseit", &db::Row::optInteger),
                        wennDa(row, "km", &db::Row::optText)});
  }
  return ergebnis;
}

std::vector<ExportDienst> diensteAus(const db::Rows& rows) {
  std::vector<ExportDienst> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.optText("NutzerName"), row.optText("NutzerStrasse"),
                        row.optText("NutzerOrt"), wennDa(row, "vorname", &db::Row::optText),
                        wennDa(row, "nachname", &db::Row::optText),
                        wennDa(row, "pruefungsjahr", &db::Row::optInteger)});
  }
  return ergebnis;
}

}  // namespace

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerAbrechnung(
    std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(kGemeindenAbrechnung, {benutzerId}));
}

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerFormular(std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(kGemeindenFormular, {benutzerId}));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerAbrechnung(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(kErsterDienstAbrechnung, {benutzerId}));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerFormular(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(kErsterDienstFormular, {benutzerId}));
}

std::vector<AbrechnungsDienst> ExportRepository::abrechnungsDienste(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql = std::string(
                              "SELECT e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor,"
                              "\n            d.datum_von, d.datum_bis, d.bemerkung, d.km") +
                          kDiensteBeiGemeinde + zeitraum(von, bis, werte) +
                          "\n            ORDER BY e.gruppe, d.datum_von";
  const db::Rows rows = _database.open().select(sql, werte);
  std::vector<AbrechnungsDienst> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.optText("Dienstart"), row.optText("gruppe"),
                        row.optReal("stundenFaktor"), row.integer("datum_von"),
                        row.optInteger("datum_bis"),
                        row.optText("bemerkung"), row.optText("km")});
  }
  return ergebnis;
}

std::vector<GruppenAnzahl> ExportRepository::gruppenZaehlung(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql = std::string("SELECT COUNT(d.entgelt_id) AS anzahl, e.gruppe") +
                          kDiensteBeiGemeinde + zeitraum(von, bis, werte) +
                          "\n            GROUP BY e.gruppe";
  std::vector<GruppenAnzahl> ergebnis;
  for (const db::Row& row : _database.open().select(sql, werte)) {
    ergebnis.push_back({row.optText("gruppe"), row.integer("anzahl")});
  }
  return ergebnis;
}

std::optional<double> ExportRepository::kleinsterKasualienFaktor() const {
  const db::Rows rows = _database.open().select(
      "SELECT MIN(stundenFaktor) AS Minimum FROM EntgeltTabelle WHERE gruppe = 'D'");
  if (rows.empty()) return std::nullopt;
  return rows.front().optReal("Minimum");
}

std::string ExportRepository::kasualienAnweisung(bool mitBeginn, bool mitEnde) {
  std::vector<db::Value> grenzen;
  return std::string(
             "SELECT e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor, "
             "d.datum_von, d.datum_bis") +
         kDiensteBeiGemeinde +
         "\n              AND e.gruppe = 'D'"
         "\n              AND e.stundenFaktor > ?" +
         zeitraum(mitBeginn ? std::optional<std::int64_t>(0) : std::nullopt,
                  mitEnde ? std::optional<std::int64_t>(0) : std::nullopt, grenzen) +
         "\n            GROUP BY d.datum_von";
}

std::vector<KasualienDienst> ExportRepository::kasualien(std::int64_t benutzerId,
                                                         std::int64_t gemeindeId,
                                                         std::optional<double> minimum,
                                                         std::optional<std::int64_t> von,
                                                         std::optional<std::int64_t> bis) const {
  if (!minimum) return {};
  std::vector<db::Value> werte{benutzerId, gemeindeId, *minimum};
  zeitraum(von, bis, werte);
  const std::string sql = kasualienAnweisung(von.has_value(), bis.has_value());
  std::vector<KasualienDienst> ergebnis;
  for (const db::Row& row : _database.open().select(sql, werte)) {
    ergebnis.push_back({row.optText("Dienstart"), row.optText("gruppe"),
                        row.optReal("stundenFaktor"), row.integer("datum_von"),
                        row.optInteger("datum_bis")});
  }
  return ergebnis;
}

}  // namespace orvel::daten
