#include "start.h"

#include <filesystem>

#include "assets.h"
#include "db/connection.h"
#include "db/db_error.h"

namespace orvel {

void datenbankVorbereiten(const daten::Database& database) {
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
  std::string skript;
  try {
    skript = ladeAssetText("assets/orvel.sql");
  } catch (const AssetFehler& e) {
    throw StartFehler(e.what());
  }
  try {
    auto verbindung = db::Connection::open(pfad);
    verbindung.executeScript(skript);
  } catch (const db::DbError& e) {
    throw StartFehler("Die Datenbank " + pfad + " lässt sich nicht einrichten. " +
                      e.germanReason() + "\n(" + e.what() + ")");
  }
}

}  // namespace orvel
