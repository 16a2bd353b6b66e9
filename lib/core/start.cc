#include "start.h"

#include <filesystem>

#include "assets.h"
#include "daten/migrationen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "vars_und_consts.h"

namespace orvel {

void datenbankVorbereiten() {
  std::string pfad;
  try {
    pfad = datenbank();
  } catch (const std::exception& e) {
    throw StartFehler("Der Dokumentenordner wurde nicht gefunden: " + std::string(e.what()));
  }
  if (!std::filesystem::is_directory(std::filesystem::path(pfad).parent_path())) {
    throw StartFehler("Der Dokumentenordner " + std::filesystem::path(pfad).parent_path().string() +
                      " existiert nicht und lässt sich nicht anlegen.");
  }
  try {
    auto verbindung = db::Connection::open(pfad);
    daten::migriere(verbindung);
  } catch (const AssetFehler& e) {
    throw StartFehler(e.what());
  } catch (const daten::SchemaZuNeu& e) {
    throw StartFehler("Die Datenbank " + pfad +
                      " wurde von einer neueren Version von Orvel Dienst angelegt oder "
                      "erweitert. Diese Version ändert sie nicht; bitte verwenden Sie die neuere "
                      "Version.\n(" +
                      e.what() + ")");
  } catch (const db::DbError& e) {
    throw StartFehler("Die Datenbank " + pfad + " lässt sich nicht einrichten. " +
                      e.germanReason() + "\n(" + e.what() + ")");
  }
}

}  // namespace orvel
