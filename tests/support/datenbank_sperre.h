#pragma once

#include <optional>

#include "db/connection.h"
#include "fixture_db.h"

namespace orvel::test {

// Holds an exclusive lock on the program's database from a second connection, as a second
// running instance in the middle of a write would, and shortens the busy wait meanwhile so
// that readers and writers of the code under test fail quickly with "busy".
class DatenbankSperre {
 public:
  static constexpr int kKurzeWarteMs = 20;

  DatenbankSperre() {
    db::Connection::setBusyTimeoutMs(kKurzeWarteMs);
    _verbindung.emplace(test::verbindung());
    _verbindung->execute("BEGIN EXCLUSIVE");
  }
  ~DatenbankSperre() { freigeben(); }
  DatenbankSperre(const DatenbankSperre&) = delete;
  DatenbankSperre& operator=(const DatenbankSperre&) = delete;

  void freigeben() {
    if (!_verbindung) return;
    try {
      _verbindung->execute("ROLLBACK");
    } catch (...) {
    }
    _verbindung.reset();
    db::Connection::setBusyTimeoutMs(db::Connection::kBusyTimeoutMs);
  }

 private:
  std::optional<db::Connection> _verbindung;
};

}  // namespace orvel::test
