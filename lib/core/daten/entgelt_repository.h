#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/write_transaction.h"
#include "daten/dienst_zaehlung.h"
#include "daten/entgelt.h"

namespace orvel::daten {

// Every statement the program runs against EntgeltTabelle, the pay-rate items. Errors and
// announcements as in BenutzerRepository.
class EntgeltRepository {
 public:
  explicit EntgeltRepository(Database& database) : _database(database) {}

  // The statement of the standard list's import; it also writes the two colour columns.
  static constexpr const char* kImportAnweisung =
      "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, backgroundcolor, "
      "textcolor, entgeltDefault) VALUES (?, ?, ?, ?, ?, ? )";

  std::vector<Entgelt> alle() const;
  std::optional<Entgelt> mitNr(std::int64_t nr) const;

  // The form's insert: mark, group, description and factor.
  std::int64_t einfuegen(const Entgelt& entgelt);
  int aendern(const Entgelt& entgelt);
  // Writes the items in order in one transaction: all of them or, after a row that fails (a
  // DbError), none.
  void importieren(const std::vector<Entgelt>& entgelte);
  void setzeDefault(std::int64_t nr, bool flag);
  DienstZaehlung anzahlDienste(std::int64_t nr) const;
  // What went is handed back for an undo (restore()).
  DeletedRows loeschenMitDiensten(std::int64_t nr);
  // Rows as a delete kept them, back with their ids (DeletedRows' restore).
  static void zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen);

 private:
  Database& _database;
};

}  // namespace orvel::daten
