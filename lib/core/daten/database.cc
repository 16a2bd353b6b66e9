#include "daten/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "assets.h"
#include "daten/migrationen.h"
#include "daten/sicherung_abfragen.h"
#include "db/db_error.h"
#include "vars_und_consts.h"

namespace orvel::daten {

namespace {

bool kennungVon(const std::string& pfad,
                std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t>& kennung) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return false;
  kennung = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::int64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  return true;
}

void migriereMitAssets(db::Connection& c) {
  try {
    migriere(c);
  } catch (const AssetFehler& e) {
    throw db::DbError(SQLITE_ERROR, e.what());
  }
}

}  // namespace

Database Database::inDocumentsFolder() {
  return Database([] { return datenbank(); });
}

db::Connection Database::open() const {
  const std::string pfad = _path();
  db::Connection c = db::Connection::open(pfad);
  Kennung jetzt{};
  // A file SQLite just created, one that went missing or was replaced while the program runs,
  // and one that another program changed (which may have been a newer version) are checked;
  // a file this Database checked and nobody wrote since costs one stat.
  if (!kennungVon(pfad, jetzt) || pfad != _gepruefterPfad || jetzt != _gepruefteKennung) {
    migriereMitAssets(c);
    Kennung danach{};
    if (kennungVon(pfad, danach)) {
      _gepruefterPfad = pfad;
      _gepruefteKennung = danach;
    }
  }
  return c;
}

db::Connection Database::openReadOnly() const { return db::Connection::openReadOnly(_path()); }

void Database::einrichten() {
  {
    const std::string pfad = _path();
    db::Connection c = db::Connection::open(pfad);
    try {
      mitRollbackJournal(c);
    } catch (const db::DbError& e) {
      // Read-only files, or another instance on a file an earlier version left in WAL mode:
      // the mode changes at a later start. A file that is no database fails below.
      const int art = e.code() & 0xff;
      if (art == SQLITE_NOTADB || art == SQLITE_CORRUPT) throw;
    }
    migriere(c);
    Kennung danach{};
    if (kennungVon(pfad, danach)) {
      _gepruefterPfad = pfad;
      _gepruefteKennung = danach;
    }
  }
  for (const auto& hook : _hooks) hook->nachholen(*this);
}

}  // namespace orvel::daten
