#include "start.h"

#include <sqlite3.h>

#include <filesystem>

#include "assets.h"
#include "daten/migrationen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/wiederherstellung.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_zahlen.h"

namespace orvel {

void datenbankVorbereiten(daten::Database& database) {
  std::string pfad;
  try {
    pfad = database.path();
  } catch (const std::exception& e) {
    throw StartFehler("Der Dokumentenordner wurde nicht gefunden: " + std::string(e.what()));
  }
  if (!std::filesystem::is_directory(std::filesystem::path(pfad).parent_path())) {
    throw StartFehler("Der Dokumentenordner " + std::filesystem::path(pfad).parent_path().string() +
                      " existiert nicht und lässt sich nicht anlegen.");
  }
  try {
    database.einrichten();
  } catch (const AssetFehler& e) {
    throw StartFehler(e.what());
  } catch (const daten::SchemaZuNeu& e) {
    throw StartFehler("Die Datenbank " + pfad +
                      " wurde von einer neueren Version von Orvel Dienst angelegt oder "
                      "erweitert. Diese Version ändert sie nicht; bitte verwenden Sie die neuere "
                      "Version.\n(" +
                      e.what() + ")");
  } catch (const db::DbError& e) {
    const int art = e.code() & 0xff;
    throw StartFehler("Die Datenbank " + pfad + " lässt sich nicht einrichten. " +
                          e.germanReason() + "\n(" + e.what() + ")",
                      art == SQLITE_NOTADB || art == SQLITE_CORRUPT);
  }
}

std::optional<StartSicherung> startSicherung(const std::filesystem::path& ordner) {
  for (const auto& d : sicherungenIn(ordner)) {
    try {
      StartSicherung s;
      s.datei = d.pfad;
      s.bestand = Wiederherstellung::pruefe(d.pfad);
      LocalDateTime datum;
      datum.year = d.jahr;
      datum.month = d.monat;
      datum.day = d.tag;
      s.text = "Letzte Datensicherung vom " + langesDatum(datum) + ": " +
               deutscheZahl(static_cast<double>(s.bestand.dienste), 0) +
               (s.bestand.dienste == 1 ? " Diensteinsatz" : " Diensteinsätze");
      return s;
    } catch (const std::exception&) {
      // A copy that does not pass the checks is not offered; the next older one may.
    }
  }
  return std::nullopt;
}

}  // namespace orvel
