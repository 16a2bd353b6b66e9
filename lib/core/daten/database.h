#pragma once

#include <functional>
#include <string>

#include "daten/change_notifier.h"
#include "db/connection.h"

namespace orvel::daten {

// Where the repositories get their connections: one per operation, opened at a path that is
// asked anew each time, so that a changed documents folder takes effect at once. It also
// carries the one ChangeNotifier of that database.
class Database {
 public:
  explicit Database(std::function<std::string()> path) : _path(std::move(path)) {}
  // The program's own file in the documents folder.
  static Database inDocumentsFolder();

  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A file that went missing while the program runs gets the schema again.
  db::Connection open() const { return db::Connection::openWithSchema(_path()); }
  std::string path() const { return _path(); }
  ChangeNotifier& changes() { return _changes; }

 private:
  std::function<std::string()> _path;
  ChangeNotifier _changes;
};

}  // namespace orvel::daten
