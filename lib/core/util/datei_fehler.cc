#include "util/datei_fehler.h"

#include <cerrno>
#include <cstring>

namespace orvel {

std::string DateiFehler::grund(int nummer) {
  switch (nummer) {
    case ENOENT:
      return "Der Ordner existiert nicht.";
    case ENOTDIR:
      return "Ein Teil des Pfades ist kein Ordner.";
    case EACCES:
    case EPERM:
      return "Keine Berechtigung zum Schreiben in diesen Ordner.";
    case EROFS:
      return "Der Datenträger ist schreibgeschützt.";
    case ENOSPC:
    case EDQUOT:
      return "Auf dem Datenträger ist kein Platz mehr frei.";
    case EISDIR:
      return "Am Ziel liegt ein Ordner.";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang.";
    case EIO:
      return "Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.";
    default:
      // Rare enough that the system's own wording is better than a vague German one.
      return std::string("Systemfehler: ") + std::strerror(nummer);
  }
}

}  // namespace orvel
