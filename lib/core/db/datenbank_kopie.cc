#include "db/datenbank_kopie.h"

#include <sqlite3.h>

#include "db/db_error.h"

namespace orvel::db {

namespace {
// About 4 MB with the default page size: few steps, and a hook point for tests in between.
constexpr int kSeitenJeSchritt = 1024;
}  // namespace

void kopiereDatenbank(Connection& quelle, Connection& ziel,
                      const std::function<void()>& zwischenSchritt) {
  sqlite3_backup* kopie = sqlite3_backup_init(ziel.handle(), "main", quelle.handle(), "main");
  if (kopie == nullptr) {
    throwError(ziel.handle(), sqlite3_errcode(ziel.handle()), "Sicherung beginnen");
  }
  int rc;
  while ((rc = sqlite3_backup_step(kopie, kSeitenJeSchritt)) == SQLITE_OK) {
    if (zwischenSchritt) zwischenSchritt();
  }
  // finish reports the error of the failed step as well (a full disk on the target).
  const int ende = sqlite3_backup_finish(kopie);
  if (rc != SQLITE_DONE) {
    const int code = ende != SQLITE_OK ? ende : rc;
    throw DbError(code, std::string("Sicherung schreiben: ") + sqlite3_errstr(code));
  }
  if (ende != SQLITE_OK) throwError(ziel.handle(), ende, "Sicherung abschließen");
}

}  // namespace orvel::db
