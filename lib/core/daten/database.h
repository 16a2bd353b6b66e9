#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "daten/change_notifier.h"
#include "db/connection.h"

namespace orvel::daten {

class Database;
class WriteTransaction;

// Where a feature that must see every change hooks into the write path (a change log for
// another computer, the record of a statement). What it keeps goes into tables of its own
// inside the same transaction, so that it is written exactly when the change is; what lies
// outside the database (files) is written after the commit, and what that missed (the program
// ended in between) at the next start, from what the tables hold.
class WriteHook {
 public:
  virtual ~WriteHook() = default;
  // Inside the transaction, before its commit. Throwing rolls back the whole write.
  virtual void imSchreiben(WriteTransaction& transaktion, const Change& change) = 0;
  // After the commit; the change is in the file whatever happens here.
  virtual void nachCommit(Database& database, const Change& change) = 0;
  // Once the file is ready at start: what nachCommit did not get to.
  virtual void nachholen(Database& database) = 0;
};

// The one way to the program's database file. It resolves the path anew each time (so that a
// changed documents folder takes effect at once), brings a file it has not seen in this state
// up to date before it hands out a connection, carries the ChangeNotifier that every commit of
// the write path (WriteTransaction) is announced on, and the hooks of that write path.
class Database {
 public:
  explicit Database(std::function<std::string()> path) : _path(std::move(path)) {}
  // The program's own file in the documents folder.
  static Database inDocumentsFolder();

  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A connection for reading and writing. The file's schema is brought up to date when the
  // file is new to this Database or was changed, removed or replaced since it last looked
  // (daten::migriere); a file of a newer program is refused (SchemaZuNeu). Writes go through
  // a WriteTransaction, never through this connection alone.
  db::Connection open() const;
  // The live file for reading only (a copy, a count), never created and never migrated. Safe on
  // a worker thread.
  db::Connection openReadOnly() const;
  // The start: opens or creates the file, keeps it in rollback-journal mode and brings its
  // schema up to date, then lets the hooks catch up. Throws db::DbError, SchemaZuNeu, and
  // AssetFehler when the schema script is missing.
  void einrichten();

  std::string path() const { return _path(); }
  ChangeNotifier& changes() { return _changes; }

  // A Database on the file this one uses now, for work on another thread: its connections and
  // its notifier are its own, it knows what this one checked, and it writes through the same
  // hooks. Made on the main thread; what it announces, the work hands to the main loop.
  std::shared_ptr<Database> forWorker() const;

  // While a restore runs on a worker, every write of the program through this Database is
  // refused with `reason` (a German sentence) before it begins; the restore writes through
  // the worker's Database.
  void blockWrites(std::string reason) { _writesBlocked = std::move(reason); }
  void allowWrites() { _writesBlocked.reset(); }
  const std::optional<std::string>& writesBlocked() const { return _writesBlocked; }

  void addWriteHook(std::shared_ptr<WriteHook> hook) { _hooks.push_back(std::move(hook)); }
  const std::vector<std::shared_ptr<WriteHook>>& writeHooks() const { return _hooks; }

  // Device, inode, size and modification time: a file replaced, copied over or written by
  // another program looks different, one this program only read does not.
  using Kennung = std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t>;

 private:
  void _merkeGeprueft(const std::string& pfad) const;

  std::function<std::string()> _path;
  ChangeNotifier _changes;
  std::vector<std::shared_ptr<WriteHook>> _hooks;
  mutable std::string _gepruefterPfad;
  mutable Kennung _gepruefteKennung{};
  std::optional<std::string> _writesBlocked;
};

}  // namespace orvel::daten
