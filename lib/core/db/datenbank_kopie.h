#pragma once

#include <functional>

#include "db/connection.h"

namespace orvel::db {

// Copies every page of the source's main database into the target's with SQLite's online
// backup API. The caller holds a read transaction on the source, so that the copy is one
// consistent state even while other connections write: they wait for the copy (busy timeout)
// instead of restarting it. zwischenSchritt runs after each chunk of pages (tests use it to
// write from another connection while the copy is under way). Throws DbError.
void kopiereDatenbank(Connection& quelle, Connection& ziel,
                      const std::function<void()>& zwischenSchritt = {});

}  // namespace orvel::db
