#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"

namespace orvel::daten {

// An employer for which the user has services, as the export screens list it. The
// statement's own columns; the spreadsheet's statement reads no km and no start of work.
struct ExportGemeinde {
  std::int64_t gemeindeId = 0;
  std::optional<std::string> name;
  std::optional<std::string> vereinbarung;
  std::optional<std::int64_t> taetigseit;
  std::optional<std::string> km;
};

// One of the user's services with the user's address, as the export screens load them. The
// report form's statement adds first and last name and the year of the exam.
struct ExportDienst {
  std::optional<std::string> nutzerName, nutzerStrasse, nutzerOrt;
  std::optional<std::string> vorname, nachname;
  std::optional<std::int64_t> pruefungsjahr;
};

// A service as the spreadsheet statement lists it, ordered by group and begin.
struct AbrechnungsDienst {
  std::optional<std::string> dienstart;
  std::optional<std::string> gruppe;
  std::optional<double> stundenFaktor;
  std::int64_t datumVon = 0;
  std::optional<std::int64_t> datumBis;
  std::optional<std::string> bemerkung;
  std::optional<std::string> km;
};

// The statements of the two exports: the spreadsheet statement and the report form with its
// tallies. Periods are milliseconds since the epoch, none when the bound is unset; every
// statement is joined from constant text and numbers only.
class ExportRepository {
 public:
  // A tally row by column name, read and checked by the report.
  using Spalten = std::map<std::string, db::Value>;

  explicit ExportRepository(Database& database) : _database(database) {}

  // The bounds of a period as they go into the statements: "" or "AND datum_von >= <ms>".
  static std::string vonKlausel(std::optional<std::int64_t> von);
  static std::string bisKlausel(std::optional<std::int64_t> bis);

  // The report form's tallies. Services per pay group ("AnzABCDid", "gruppe", "name").
  static std::string zaehlAnweisung(std::int64_t benutzerId, std::int64_t gemeindeId,
                                    std::optional<std::int64_t> von,
                                    std::optional<std::int64_t> bis);
  // The smallest hour factor of all group-D items ("Minimum").
  static std::string minimumAnweisung();
  // Group-D services longer than the minimum; none when there is no minimum (no group-D
  // item at all): then there is nothing to ask.
  static std::optional<std::string> kasualienAnweisung(std::int64_t benutzerId,
                                                       std::int64_t gemeindeId,
                                                       std::optional<double> minimum,
                                                       std::optional<std::int64_t> von,
                                                       std::optional<std::int64_t> bis);

  std::vector<ExportGemeinde> gemeindenFuerAbrechnung(std::int64_t benutzerId) const;
  std::vector<ExportGemeinde> gemeindenFuerFormular(std::int64_t benutzerId) const;
  // The user's first entry, or none: the export screens need only know whether there is one,
  // and the report form takes its sender block from it. Reading all of them cost 100 ms with
  // 100,000 entries.
  std::vector<ExportDienst> ersterDienstFuerAbrechnung(std::int64_t benutzerId) const;
  std::vector<ExportDienst> ersterDienstFuerFormular(std::int64_t benutzerId) const;
  std::vector<AbrechnungsDienst> abrechnungsDienste(std::int64_t benutzerId,
                                                    std::int64_t gemeindeId,
                                                    std::optional<std::int64_t> von,
                                                    std::optional<std::int64_t> bis) const;

  // The report form's tallies of one employer, as rows of column values.
  std::vector<Spalten> gruppenZaehlung(std::int64_t benutzerId, std::int64_t gemeindeId,
                                       std::optional<std::int64_t> von,
                                       std::optional<std::int64_t> bis) const;
  std::vector<Spalten> minimumZeilen() const;
  // Empty without a minimum, without asking the database.
  std::vector<Spalten> kasualien(std::int64_t benutzerId, std::int64_t gemeindeId,
                                 std::optional<double> minimum, std::optional<std::int64_t> von,
                                 std::optional<std::int64_t> bis) const;

 private:
  static std::vector<Spalten> _spalten(const db::Rows& rows);

  Database& _database;
};

}  // namespace orvel::daten
