#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/benutzer.h"
#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/write_transaction.h"

namespace orvel::daten {

// Every statement the program runs against Benutzer. Reads throw db::DbError for a failed
// statement or a value of the wrong type; writes go through a WriteTransaction, which announces
// them once they have been committed.
class BenutzerRepository {
 public:
  explicit BenutzerRepository(Database& database) : _database(database) {}

  std::vector<Benutzer> alle() const;
  // None when no row has this identifier.
  std::optional<Benutzer> mitNr(std::int64_t nr) const;
  // The export screens' read of the user, with their own statement.
  std::vector<Benutzer> fuerExport(std::int64_t nr) const;

  // Writes every column but the identifier and the default mark; returns the new identifier.
  std::int64_t einfuegen(const Benutzer& benutzer);
  // Returns how many rows changed: 0 when the row is gone. With satzAb (yyyymmdd) the rate
  // enters the rate history from that day on, in the same transaction.
  int aendern(const Benutzer& benutzer, std::optional<std::int64_t> satzAb = std::nullopt);
  // Clears the mark of every row and then sets `flag` on one, together or not at all.
  void setzeDefault(std::int64_t nr, bool flag);
  std::int64_t anzahlDienste(std::int64_t nr) const;
  // The row's services and the row, together or not at all.
  // What went is handed back for an undo (restore()).
  DeletedRows loeschenMitDiensten(std::int64_t nr);
  // Rows as a delete kept them, back with their ids (DeletedRows' restore).
  static void zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen);

 private:
  Database& _database;
};

}  // namespace orvel::daten
