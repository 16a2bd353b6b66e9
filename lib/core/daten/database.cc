#include "daten/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "assets.h"
#include "daten/migrationen.h"
#include "daten/sicherung_abfragen.h"
#include "db/db_error.h"
#include "vars_und_consts.h"

namespace orvel::daten {

namespace {

bool kennungVon(const std::string& pfad, Database::Kennung& kennung) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return false;
  kennung = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::int64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  return true;
}

std::uint32_t grossEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// The schema version as the file's bytes hold it, read before SQLite opens the file: opening
// a file in WAL mode for a read creates its -wal and -shm, and the start's switch to the
// rollback journal writes the header. The header's user_version (offset 60) counts, or, for a
// file in WAL mode, that of the last first page its log holds under the log's current salts.
// None for a missing file or one that is no SQLite database (SQLite says what is wrong then).
std::optional<std::uint32_t> versionImKopf(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::array<unsigned char, 100> kopf{};
  if (!datei.read(reinterpret_cast<char*>(kopf.data()), kopf.size())) return std::nullopt;
  static constexpr char kMagie[] = "SQLite format 3";
  for (std::size_t i = 0; i < sizeof kMagie; ++i) {
    if (kopf[i] != static_cast<unsigned char>(kMagie[i])) return std::nullopt;
  }
  std::uint32_t version = grossEndian(kopf.data() + 60);
  if (kopf[18] != 2 && kopf[19] != 2) return version;
  std::ifstream log(pfad + "-wal", std::ios::binary);
  std::array<unsigned char, 32> logKopf{};
  if (!log.read(reinterpret_cast<char*>(logKopf.data()), logKopf.size())) return version;
  const std::uint32_t magie = grossEndian(logKopf.data());
  if (magie != 0x377f0682 && magie != 0x377f0683) return version;
  const std::uint32_t seite = grossEndian(logKopf.data() + 8);
  if (seite < 512 || seite > 65536 || (seite & (seite - 1)) != 0) return version;
  std::vector<unsigned char> rahmen(24 + seite);
  // A first page counts once the transaction that wrote it committed (a frame with the size).
  bool offen = false;
  std::uint32_t offeneVersion = 0;
  while (log.read(reinterpret_cast<char*>(rahmen.data()),
                  static_cast<std::streamsize>(rahmen.size()))) {
    // A frame of an earlier log generation carries other salts; it no longer counts.
    if (grossEndian(rahmen.data() + 8) != grossEndian(logKopf.data() + 16) ||
        grossEndian(rahmen.data() + 12) != grossEndian(logKopf.data() + 20)) {
      break;
    }
    if (grossEndian(rahmen.data()) == 1) {
      offen = true;
      offeneVersion = grossEndian(rahmen.data() + 24 + 60);
    }
    if (grossEndian(rahmen.data() + 4) != 0 && offen) {
      version = offeneVersion;
      offen = false;
    }
  }
  return version;
}

// A file of a newer program is refused before anything of it is opened.
void pruefeVersionImKopf(const std::string& pfad) {
  const auto version = versionImKopf(pfad);
  const int bekannt = aktuelleSchemaVersion();
  if (version && *version > static_cast<std::uint32_t>(bekannt)) {
    throw SchemaZuNeu(static_cast<int>(std::min<std::uint32_t>(*version, INT32_MAX)), bekannt);
  }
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
  // A file this Database checked and nobody wrote since costs one stat. A file SQLite is about
  // to create, one that went missing, was replaced or copied over, or that another program
  // changed (which may have been a newer version) is checked and brought up to date.
  Kennung jetzt{};
  if (kennungVon(pfad, jetzt) && pfad == _gepruefterPfad && jetzt == _gepruefteKennung) {
    return db::Connection::open(pfad);
  }
  pruefeVersionImKopf(pfad);
  db::Connection c = db::Connection::open(pfad);
  migriereMitAssets(c);
  _merkeGeprueft(pfad);
  return c;
}

void Database::_merkeGeprueft(const std::string& pfad) const {
  Kennung danach{};
  if (kennungVon(pfad, danach)) {
    _gepruefterPfad = pfad;
    _gepruefteKennung = danach;
  }
}

std::shared_ptr<Database> Database::forWorker() const {
  const std::string pfad = _path();
  auto arbeiter = std::make_shared<Database>([pfad] { return pfad; });
  if (pfad == _gepruefterPfad) {
    arbeiter->_gepruefterPfad = _gepruefterPfad;
    arbeiter->_gepruefteKennung = _gepruefteKennung;
  }
  arbeiter->_hooks = _hooks;
  return arbeiter;
}

db::Connection Database::openReadOnly() const { return db::Connection::openReadOnly(_path()); }

void Database::einrichten() {
  {
    const std::string pfad = _path();
    pruefeVersionImKopf(pfad);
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
    _merkeGeprueft(pfad);
  }
  for (const auto& hook : _hooks) hook->nachholen(*this);
}

}  // namespace orvel::daten
