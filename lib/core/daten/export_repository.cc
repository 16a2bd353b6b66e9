#include "daten/export_repository.h"

#include <cmath>

#include "util/dezimal.h"

namespace orvel::daten {

namespace {

// A real as SQL text that SQLite reads back as the same double. Infinity, which the shared
// decimal text cannot spell, is written as a literal beyond the range of a double.
std::string sqlZahl(double wert) {
  if (std::isinf(wert)) return wert > 0 ? "9e999" : "-9e999";
  return kuerzesteDezimal(wert);
}

// The employers at which the user has an entry, each once, in the order of their numbers. Each
// employer is asked whether it has one of the user's entries instead of reading all of them and
// removing the repeats (2.7 instead of 190 million instructions with 100,000 entries).
std::string gemeindenMitDiensten(const std::string& spalten, std::int64_t benutzerNr) {
  return "SELECT " + spalten +
         "\n          FROM Gemeinde AS g, Benutzer AS b"
         "\n          WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n            AND EXISTS (SELECT 1 FROM Dienste AS d"
         "\n                        WHERE d.benutzer_id = b.benutzer_id"
         "\n                          AND d.gemeinde_id = g.gemeinde_id)"
         "\n          ORDER BY g.gemeinde_id";
}

std::string gemeindenAbrechnungAnweisung(std::int64_t benutzerNr) {
  return gemeindenMitDiensten("g.name, g.gemeindedefault, g.gemeinde_id, g.vereinbarung",
                              benutzerNr);
}

std::string gemeindenFormularAnweisung(std::int64_t benutzerNr) {
  return gemeindenMitDiensten(
      "g.name, g.name AS GemeindeName, g.gemeindedefault, g.gemeinde_id, g.vereinbarung, "
      "g.taetigseit, g.km",
      benutzerNr);
}

// The first row a selection gives, or none. The outer query is flattened into the selection by
// SQLite, so the limit reaches the join itself and the read stops at the first match.
std::string ersteZeile(const std::string& selection) {
  return "SELECT * FROM (" + selection + ") LIMIT 1";
}

std::string diensteAbrechnungAnweisung(std::int64_t benutzerNr) {
  return "SELECT b.benutzer_id, b.name AS NutzerName, b.ort AS NutzerOrt, b.strasse AS "
         "NutzerStrasse, \n"
         "            \n"
         "            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis, \n"
         "            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id,\n"
         "            e.artDesDienstes AS Dienstart, e.gruppe\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id  = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id";
}

std::string diensteFormularAnweisung(std::int64_t benutzerNr) {
  return "SELECT b.benutzer_id, b.name AS NutzerName, b.nachname, b.vorname, b.ort AS "
         "NutzerOrt, b.strasse AS NutzerStrasse, \n"
         "            b.pruefungsjahr,\n"
         "            \n"
         "            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis, \n"
         "            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id, g.km,\n"
         "            e.artDesDienstes AS Dienstart, e.gruppe\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id  = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id";
}

std::string abrechnungsAnweisung(std::int64_t benutzerNr, std::int64_t gemeindeNr,
                                 const std::string& sqlVon, const std::string& sqlBis) {
  return "SELECT \n"
         "            e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor,\n"
         "            d.datum_von, d.datum_bis, d.bemerkung, d.km\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.gemeinde_id = " + std::to_string(gemeindeNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id " +
         sqlVon + " " + sqlBis + "\n            ORDER BY e.gruppe, d.datum_von;";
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

std::string ExportRepository::vonKlausel(std::optional<std::int64_t> von) {
  return von ? "AND datum_von >= " + std::to_string(*von) : "";
}

std::string ExportRepository::bisKlausel(std::optional<std::int64_t> bis) {
  return bis ? "AND datum_bis <= " + std::to_string(*bis) : "";
}

std::string ExportRepository::zaehlAnweisung(std::int64_t benutzerId, std::int64_t gemeindeId,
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

std::string ExportRepository::minimumAnweisung() {
  return "SELECT MIN(stundenFaktor) AS Minimum\n"
         "            FROM EntgeltTabelle\n"
         "            WHERE gruppe = 'D'";
}

std::optional<std::string> ExportRepository::kasualienAnweisung(std::int64_t benutzerId,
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

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerAbrechnung(
    std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(gemeindenAbrechnungAnweisung(benutzerId)));
}

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerFormular(std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(gemeindenFormularAnweisung(benutzerId)));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerAbrechnung(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(ersteZeile(diensteAbrechnungAnweisung(benutzerId))));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerFormular(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(ersteZeile(diensteFormularAnweisung(benutzerId))));
}

std::vector<AbrechnungsDienst> ExportRepository::abrechnungsDienste(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  const db::Rows rows = _database.open().select(
      abrechnungsAnweisung(benutzerId, gemeindeId, vonKlausel(von), bisKlausel(bis)));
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

std::vector<ExportRepository::Spalten> ExportRepository::_spalten(const db::Rows& rows) {
  std::vector<Spalten> zeilen;
  zeilen.reserve(rows.size());
  for (const db::Row& row : rows) {
    Spalten zeile;
    // The first column of a name wins, as when reading a row by name.
    for (std::size_t i = 0; i < row.size(); ++i) zeile.emplace(row.columnNames()[i], row.at(i));
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

std::vector<ExportRepository::Spalten> ExportRepository::gruppenZaehlung(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  return _spalten(_database.open().select(zaehlAnweisung(benutzerId, gemeindeId, von, bis)));
}

std::vector<ExportRepository::Spalten> ExportRepository::minimumZeilen() const {
  return _spalten(_database.open().select(minimumAnweisung()));
}

std::vector<ExportRepository::Spalten> ExportRepository::kasualien(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<double> minimum,
    std::optional<std::int64_t> von, std::optional<std::int64_t> bis) const {
  const auto anweisung = kasualienAnweisung(benutzerId, gemeindeId, minimum, von, bis);
  if (!anweisung) return {};
  return _spalten(_database.open().select(*anweisung));
}

}  // namespace orvel::daten
