#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "daten/change_notifier.h"
#include "daten/database.h"
#include "db/db_error.h"
#include "db/row.h"

namespace orvel::daten {

// The rows a delete removed, read in the delete's own transaction with every column as it was
// stored, so that an undo can put back exactly what went: same ids, same values, same NULLs.
struct DeletedRows {
  struct Part {
    Table table;
    db::Rows rows;
  };
  // In the order they are written back: the rows the services point to come first.
  std::vector<Part> parts;

  bool empty() const;
  // How many rows of `table` went.
  std::size_t count(Table table) const;
};

// Another row holds one of the ids meanwhile (another running instance stored something new),
// so the undo was refused and nothing was written.
class IdTakenError : public db::DbError {
 public:
  using db::DbError::DbError;
};

// A service to be written back points to a user, employer or pay-rate item that is gone
// meanwhile and is not written back with it: the service would be counted but shown nowhere,
// so the undo was refused and nothing was written. what() is the German reason.
class MissingReferenceError : public db::DbError {
 public:
  using db::DbError::DbError;
};

// Writes every row back in one transaction that takes the write lock first, or nothing at all.
// Throws IdTakenError when an id is taken, MissingReferenceError when a service's user,
// employer or pay-rate item is gone, db::DbError when the database is busy or fails.
// A restored row that carried the default mark gets it back only while no other row of its
// table has taken the mark meanwhile: a list keeps at most one.
void restore(Database& database, const DeletedRows& deleted);

// The rows `selection` (one "?" for `id`) finds, read on `connection` inside the caller's
// transaction, kept under `table`.
void keepRows(db::Connection& connection, DeletedRows& deleted, Table table, const char* selection,
              std::int64_t id);

}  // namespace orvel::daten
