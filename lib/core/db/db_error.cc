/*
 * Turns SQLite result codes into DbError exceptions and into German sentences for the user.
 * throwError puts the context and SQLite's own text into what(), while germanReason picks its
 * sentence later from the stored code.
 */
#include <sqlite3.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/value.h"

namespace orvel::db {

// The case numbers are the positions of the alternatives in Value, so reordering that variant
// means changing them here.
const char* typeName(const Value& v) {
  switch (v.index()) {
    case 0:
      return "NULL";
    case 1:
      return "INTEGER";
    case 2:
      return "REAL";
    default:
      return "TEXT";
  }
}

std::string DbError::germanReason() const {
  if (!_germanReason.empty()) return _germanReason;
  // The low byte is the primary result code, so extended codes share its case: SQLITE_IOERR_READ
  // is 266, and 266 & 0xff gives 10, SQLITE_IOERR.
  switch (_code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "Die Datenbank wird gerade von einem anderen Programm benutzt.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "Die Datenbank ist schreibgeschützt.";
    case SQLITE_FULL:
      return "Der Datenträger ist voll.";
    case SQLITE_CANTOPEN:
      return "Die Datenbankdatei lässt sich nicht öffnen.";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return "Die Datenbankdatei ist beschädigt oder keine Datenbank.";
    case SQLITE_IOERR:
      return "Beim Lesen oder Schreiben der Datenbank ist ein Fehler aufgetreten.";
    case SQLITE_MISMATCH:
      return "Ein gespeicherter Wert hat einen unerwarteten Typ.";
    default:
      return "Datenbankfehler: " + std::string(what());
  }
}

void throwError(sqlite3* db, int code, const std::string& context) {
  std::string message = context;
  if (db != nullptr) {
    // sqlite3_errmsg describes the connection's latest call, so another call on db before this
    // point could replace the text.
    message += ": ";
    message += sqlite3_errmsg(db);
  } else {
    message += ": ";
    message += sqlite3_errstr(code);
  }
  throw DbError(code, message);
}

}  // namespace orvel::db
