#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/db_error.h"

namespace orvel::daten {

// The schema of a database file is numbered by SQLite's `PRAGMA user_version`: 0 is a file
// no migration has touched (new and empty, or written by a program before the numbering,
// whose start-up script created what was missing), n is a file on which migrations 1 to n
// have run. A feature that needs a new table or column appends one migration to the list in
// migrationen.cc; a migration that was released is never changed, since files out there
// carry its number.
struct Migration {
  int version;
  // Runs inside the migration's transaction; throws to leave the file as it was.
  std::function<void(db::Connection&)> schritt;
};

// The migrations of this program, versions 1, 2, … in order.
const std::vector<Migration>& migrationen();

// The schema version this program writes and understands: that of its last migration.
int aktuelleSchemaVersion();

// The user_version of the open file.
int schemaVersion(db::Connection& connection);

// A file from a newer program: this one neither reads on in it nor writes to it, since it
// cannot know what the newer schema means.
class SchemaZuNeu : public db::DbError {
 public:
  SchemaZuNeu(int version, int bekannt);
  int version() const { return _version; }

 private:
  int _version;
};

// Brings the file up to aktuelleSchemaVersion(): every migration above the file's version
// runs in order, each in its own write transaction that also sets user_version, so a step
// that fails leaves the file at the version before it, and two programs opening the same file
// at once run each step once. A current file costs one read of the header.
// Throws SchemaZuNeu for a newer file (nothing is written), db::DbError when a step fails,
// and AssetFehler when a step's script is missing from the program's data.
// A file that may only be read is left as it is: the program shows what it holds, and every
// write fails as the file demands.
void migriere(db::Connection& connection);
// The same with a list of one's own, for the tests of the mechanism.
void migriere(db::Connection& connection, const std::vector<Migration>& liste);

}  // namespace orvel::daten
