#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/write_transaction.h"
#include "daten/dienst_zaehlung.h"
#include "daten/gemeinde.h"

namespace orvel::daten {

// Every statement the program runs against Gemeinde, the employers. Errors and
// announcements as in BenutzerRepository.
class GemeindeRepository {
 public:
  explicit GemeindeRepository(Database& database) : _database(database) {}

  std::vector<Gemeinde> alle() const;
  std::optional<Gemeinde> mitNr(std::int64_t nr) const;

  std::int64_t einfuegen(const Gemeinde& gemeinde);
  int aendern(const Gemeinde& gemeinde);
  void setzeDefault(std::int64_t nr, bool flag);
  // Marks the employer as no longer played for, or as active again; the rows changed (0 when
  // it is gone).
  int setzeNichtMehrTaetig(std::int64_t nr, bool nichtMehr);
  DienstZaehlung anzahlDienste(std::int64_t nr) const;
  // What went is handed back for an undo (restore()).
  DeletedRows loeschenMitDiensten(std::int64_t nr);
  // Rows as a delete kept them, back with their ids (DeletedRows' restore).
  static void zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen);

 private:
  Database& _database;
};

}  // namespace orvel::daten
