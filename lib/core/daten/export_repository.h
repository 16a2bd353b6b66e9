#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "kirchenjahr/kirchenjahr.h"
#include "util/geld.h"
#include "util/kilometer.h"

namespace orvel::daten {

// An employer for which the user has services, as the export screens list it. The
// statement's own columns; the spreadsheet's statement reads no km and no start of work.
struct ExportGemeinde {
  std::int64_t gemeindeId = 0;
  std::optional<std::string> name;
  std::optional<std::string> vereinbarung;
  std::optional<std::int64_t> taetigseit;
  std::optional<std::string> km;
  // Whose church year names its services' days.
  kirchenjahr::Tradition tradition = kirchenjahr::Tradition::evangelisch;
  // Its kilometre money per km, none when it pays none, and whether the way back is paid.
  std::optional<Geld> kmSatz = std::nullopt;
  bool hinUndZurueck = true;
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
  std::optional<Kilometer> km;
  std::int64_t diensteId = 0;
};

// How many of an employer's services in the period have an item of one pay group.
struct GruppenAnzahl {
  std::optional<std::string> gruppe;
  std::int64_t anzahl = 0;
};

// A group-D service that took longer than the shortest group-D item, as the report form lists
// it: one per begin.
struct KasualienDienst {
  std::optional<std::string> dienstart;
  std::optional<std::string> gruppe;
  std::optional<double> stundenFaktor;
  std::int64_t datumVon = 0;
  std::optional<std::int64_t> datumBis;
};

// The statements of the two exports: the spreadsheet statement and the report form with its
// tallies. Periods are milliseconds since the epoch, none when the bound is unset. A service
// belongs to the period in which it begins: both bounds compare its begin, so that adjacent
// periods together hold every service exactly once, one across midnight too.
class ExportRepository {
 public:
  explicit ExportRepository(Database& database) : _database(database) {}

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
  // The same services handed to `dienst` one by one as the statement reads them, so that a
  // statement of any size keeps none of them.
  void abrechnungsDiensteLesen(std::int64_t benutzerId, std::int64_t gemeindeId,
                               std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                               const std::function<void(const AbrechnungsDienst&)>& dienst) const;
  // Of the same services only group, begin, kilometres and id, in no particular order: what
  // the statement checks before it writes, read without sorting.
  void abrechnungsPruefungLesen(std::int64_t benutzerId, std::int64_t gemeindeId,
                                std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                                const std::function<void(const AbrechnungsDienst&)>& dienst) const;
  // Of the same services only the ids, in no particular order, appended to `ids`: what the
  // question about services billed before needs.
  void abrechnungsDiensteIds(std::int64_t benutzerId, std::int64_t gemeindeId,
                             std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                             std::vector<std::int64_t>& ids) const;

  // How many rows abrechnungsDienste gives, for the progress of a statement.
  std::int64_t abrechnungsAnzahl(std::int64_t benutzerId, std::int64_t gemeindeId,
                                 std::optional<std::int64_t> von,
                                 std::optional<std::int64_t> bis) const;

  // Whether the user has a service at a stored employer and item that begins at or after
  // `ab` and before `vor` (each bound optional).
  bool hatDienstZwischen(std::int64_t benutzerId, std::optional<std::int64_t> ab,
                         std::optional<std::int64_t> vor) const;

  // The report form's tallies of several employers at once, from one pass over the user's
  // services at them (read from the index alone), so that a form of twelve employers does not
  // read the services twelve times nor join every row with the tables it points to.
  struct FormularZaehlungen {
    // The smallest hour factor of all group-D items; none without a group-D item.
    std::optional<double> minimum;
    // The services of the period per employer and pay group.
    std::map<std::int64_t, std::vector<GruppenAnzahl>> anzahlen;
    // Group-D services whose item's factor exceeds the minimum, one per begin, in the order of
    // their begins; none without a minimum.
    std::map<std::int64_t, std::vector<KasualienDienst>> kasualien;
  };
  FormularZaehlungen formularZaehlungen(std::int64_t benutzerId,
                                        const std::vector<std::int64_t>& gemeinden,
                                        std::optional<std::int64_t> von,
                                        std::optional<std::int64_t> bis) const;
  // The statement of that pass: "?" for the user, one for each of `gemeinden` employers, then
  // one for each bound that is set. Public for the check of its query plan.
  static std::string formularAnweisung(std::size_t gemeinden, bool mitBeginn, bool mitEnde);

 private:
  Database& _database;
};

}  // namespace orvel::daten
