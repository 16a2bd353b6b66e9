#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/dienst.h"
#include "daten/write_transaction.h"
#include "kirchenjahr/kirchenjahr.h"

namespace orvel::daten {

// The cards of one user's entry list in a compact shape: a user has a handful of employers and
// a few dozen pay-rate items, so their names stand once in the tables and a row holds their
// positions. 100,000 rows take 3 MB and no allocation each.
struct DienstListe {
  struct Zeile {
    std::int64_t diensteId = 0;
    std::int64_t datumVon = 0;
    std::int64_t datumBis = 0;
    // Positions in gemeindeNamen and arten.
    std::uint32_t gemeinde = 0;
    std::uint32_t art = 0;
  };
  struct Art {
    std::string gruppe;
    std::string dienstart;
  };
  std::string nutzerName;
  std::vector<std::string> gemeindeNamen;
  // Each employer's church year, in the order of gemeindeNamen.
  std::vector<kirchenjahr::Tradition> gemeindeTraditionen;
  std::vector<Art> arten;
  std::vector<Zeile> zeilen;

  // Where reading on stands (DienstRepository::listeWeiterlesen): newest first, the next rows
  // lie below the begin and id of the last row read, along the index on user and begin.
  struct Stand {
    struct Gemeinde {
      std::string name;
      kirchenjahr::Tradition tradition = kirchenjahr::Tradition::evangelisch;
    };
    std::int64_t benutzerId = 0;
    std::int64_t letzterBeginn = std::numeric_limits<std::int64_t>::max();
    std::int64_t letzteId = std::numeric_limits<std::int64_t>::max();
    // Rows read so far, also those not listed (their employer or item is gone).
    std::size_t gelesen = 0;
    bool amEnde = true;
    // Every employer and item by id, and the positions of those a row has named.
    std::unordered_map<std::int64_t, Gemeinde> alleGemeinden;
    std::unordered_map<std::int64_t, Art> alleArten;
    std::unordered_map<std::int64_t, std::uint32_t> gemeindePositionen;
    std::unordered_map<std::int64_t, std::uint32_t> artPositionen;
  };
  Stand stand;
};

// The entry the edit screen changes, with the names its info text shows.
struct DienstEintrag {
  std::int64_t diensteId = 0;
  std::int64_t gemeindeId = 0;
  std::int64_t entgeltId = 0;
  std::int64_t datumVon = 0;
  std::int64_t datumBis = 0;
  std::string km;
  std::string bemerkung;
  std::string nutzerName;
  std::string gemeindeName;
  std::string dienstart;
};

// Every statement the program runs against Dienste, and the joins that read a user's
// services with their employer and pay-rate item. The joined columns must hold values
// (text, integer): a row without them is a read error. The static writes run inside the
// caller's WriteTransaction, so that another repository's write (a master-data delete, a
// calendar import) and this one's commit together; the others make a transaction of their own.
class DienstRepository {
 public:
  explicit DienstRepository(Database& database) : _database(database) {}

  // What a master-data delete takes along: the services of one user, employer or item.
  enum class Bezug { benutzer, gemeinde, entgelt };

  // Writes every column but the identifier; returns the new identifier, which no deleted
  // service ever had.
  static std::int64_t einfuegen(WriteTransaction& t, const Dienst& dienst);
  // Employer, item, times, km and remark; returns how many rows changed.
  static int aendern(WriteTransaction& t, const Dienst& dienst);
  // Begin, end and their difference only (a calendar occurrence that moved).
  static void zeitenSetzen(WriteTransaction& t, std::int64_t diensteId,
                           std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                           std::optional<std::int64_t> dauer);
  // Deletes the services and their calendar origins; what went is kept in `geloescht` for an
  // undo, with every column as stored.
  static void loeschen(WriteTransaction& t, const std::vector<std::int64_t>& diensteIds,
                       DeletedRows& geloescht);
  static void loeschenFuer(WriteTransaction& t, Bezug bezug, std::int64_t nr,
                           DeletedRows& geloescht);
  // Rows as loeschen kept them, back with their ids (DeletedRows' restore).
  static void zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen);
  // The row as stored, read on the caller's connection; none when it is gone.
  static std::optional<Dienst> lies(db::Connection& c, std::int64_t diensteId);

  std::int64_t einfuegen(const Dienst& dienst);
  // Writes all of them in one transaction: every row or, after any failure, none. Returns
  // the new identifiers in order.
  std::vector<std::int64_t> alleEinfuegen(const std::vector<Dienst>& dienste);
  int aendern(const Dienst& dienst);
  // Hands back the row (and its calendar origin) as it was, for an undo (restore()).
  DeletedRows loeschen(std::int64_t diensteId);

  std::int64_t anzahlFuerBenutzer(std::int64_t benutzerId) const;
  // Newest first: by begin, then by id, both descending (the index on user and begin).
  DienstListe listeFuerBenutzer(std::int64_t benutzerId) const;
  // The same list read in pages: the names and the first `anzahl` rows; a service that has
  // no begin is not listed.
  DienstListe listeBeginnen(std::int64_t benutzerId, std::size_t anzahl) const;
  // Appends the next rows, up to `anzahl` read; returns how many were read. `liste.stand.amEnde`
  // tells when there are no more.
  std::size_t listeWeiterlesen(DienstListe& liste, std::size_t anzahl) const;
  // None when the entry (or a row it points to) is gone.
  std::optional<DienstEintrag> eintragMitNr(std::int64_t diensteId) const;
  // The row as stored; none when it is gone.
  std::optional<Dienst> dienstMitNr(std::int64_t diensteId) const;
  // The user's service stored last (the highest identifier); none without any.
  std::optional<std::int64_t> letzterFuerBenutzer(std::int64_t benutzerId) const;

 private:
  Database& _database;
};

}  // namespace orvel::daten
