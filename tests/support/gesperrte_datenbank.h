#pragma once

#include "db/connection.h"
#include "fixture_db.h"

namespace orvel::test {

// Holds an exclusive lock on the program's database while it lives, as another running
// program might: every other connection then fails with "busy". The busy wait is lowered
// meanwhile, so that the failure comes at once.
class GesperrteDatenbank {
 public:
  GesperrteDatenbank() : _vorher(db::Connection::busyTimeoutMs()), _sperre(test::verbindung()) {
    db::Connection::setBusyTimeoutMs(10);
    _sperre.execute("BEGIN EXCLUSIVE");
  }
  ~GesperrteDatenbank() {
    try {
      _sperre.execute("ROLLBACK");
    } catch (...) {
    }
    db::Connection::setBusyTimeoutMs(_vorher);
  }
  GesperrteDatenbank(const GesperrteDatenbank&) = delete;
  GesperrteDatenbank& operator=(const GesperrteDatenbank&) = delete;

 private:
  int _vorher;
  db::Connection _sperre;
};

}  // namespace orvel::test
