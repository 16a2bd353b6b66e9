#include "sicherung/wiederherstellung.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "assets.h"
#include "db/connection.h"
#include "db/datenbank_kopie.h"
#include "db/db_error.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "util/atomare_datei.h"
#include "util/datei_fehler.h"
#include "util/zeit.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char kSqliteKennung[] = "SQLite format 3";  // with its NUL: 16 bytes

std::uint32_t grossEndian(const unsigned char* p, int bytes) {
  std::uint32_t wert = 0;
  for (int i = 0; i < bytes; ++i) wert = (wert << 8) | p[i];
  return wert;
}

// What the first 100 bytes and the size of the file tell without SQLite.
void pruefeKopf(const fs::path& datei) {
  std::error_code fehler;
  if (fs::is_directory(datei, fehler)) throw SicherungsFehler("Die Auswahl ist ein Ordner.");
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) {
    throw SicherungsFehler("Die Datei lässt sich nicht lesen. " + DateiFehler::grund(errno));
  }
  unsigned char kopf[100] = {};
  ein.read(reinterpret_cast<char*>(kopf), sizeof kopf);
  const auto gelesen = ein.gcount();
  if (gelesen < 100 || std::memcmp(kopf, kSqliteKennung, sizeof kSqliteKennung) != 0) {
    throw SicherungsFehler("Die Datei ist keine Datenbank.");
  }
  std::uint32_t seite = grossEndian(kopf + 16, 2);
  if (seite == 1) seite = 65536;
  const std::uint32_t seiten = grossEndian(kopf + 28, 4);
  const auto groesse = fs::file_size(datei, fehler);
  if (fehler) throw SicherungsFehler("Die Datei lässt sich nicht lesen.");
  // The page count in the header is valid when the change counter matches its check copy.
  const bool zaehlerGueltig = grossEndian(kopf + 24, 4) == grossEndian(kopf + 92, 4);
  if (seite < 512 || groesse % seite != 0 ||
      (zaehlerGueltig && seiten > 0 && groesse < static_cast<std::uintmax_t>(seiten) * seite)) {
    throw SicherungsFehler("Die Datei ist unvollständig (abgeschnitten).");
  }
}

}  // namespace

daten::Bestand Wiederherstellung::pruefe(const fs::path& datei) {
  pruefeKopf(datei);
  try {
    auto c = db::Connection::openReadOnly(datei.string());
    const std::string pruefung = daten::integritaetsPruefung(c);
    if (pruefung != "ok") {
      throw SicherungsFehler("Die Datei ist beschädigt (die Integritätsprüfung meldet Fehler).");
    }
    for (const auto& tabelle : daten::benoetigteTabellen()) {
      const auto spalten = daten::spaltenDerTabelle(c, tabelle.name);
      if (spalten.empty()) {
        throw SicherungsFehler(
            std::string("Die Datei ist keine Datensicherung von Orvel Dienst: ") + "die Tabelle „" +
            tabelle.name + "“ fehlt.");
      }
      for (const char* spalte : tabelle.spalten) {
        bool da = false;
        for (const auto& s : spalten) da = da || s == spalte;
        if (!da) {
          throw SicherungsFehler(
              std::string("Die Datei ist keine Datensicherung von Orvel Dienst: ") +
              "in der Tabelle „" + tabelle.name + "“ fehlt die Spalte „" + spalte + "“.");
        }
      }
    }
    return daten::zaehleBestand(c);
  } catch (const db::DbError& e) {
    if ((e.code() & 0xff) == SQLITE_CORRUPT || (e.code() & 0xff) == SQLITE_NOTADB) {
      throw SicherungsFehler("Die Datei ist beschädigt.");
    }
    throw SicherungsFehler(e.germanReason());
  }
}

daten::Bestand Wiederherstellung::aktuellerBestand(const std::string& datenbankPfad) {
  try {
    auto c = db::Connection::openReadOnly(datenbankPfad);
    return daten::zaehleBestand(c);
  } catch (const db::DbError&) {
    return {};
  }
}

fs::path Wiederherstellung::stelleWiederHer(const fs::path& datei, const std::string& datenbankPfad,
                                            const fs::path& sicherungsOrdner,
                                            const std::function<void(Schritt)>& haltepunkt) {
  std::error_code gleich;
  if (fs::equivalent(datei, datenbankPfad, gleich)) {
    throw SicherungsFehler("Die Datei ist die aktuelle Datenbank.");
  }
  pruefe(datei);
  fs::path vorher;
  try {
    // The write lock keeps other instances of the program from changing the data between the
    // copy of the current state and the rename; it changes nothing in the file. The copy itself
    // reads through a second connection: SQLite copies only from a connection without a write
    // transaction.
    auto sperre = db::Connection::open(datenbankPfad);
    daten::sperreSchreiben(sperre);
    auto aktuell = db::Connection::openReadOnly(datenbankPfad);
    daten::leseAnfang(aktuell);

    std::error_code fehler;
    fs::create_directories(sicherungsOrdner, fehler);
    if (fehler) {
      throw SicherungsFehler("Die bisherigen Daten ließen sich nicht sichern. " +
                             DateiFehler::grund(fehler.value()));
    }
    const LocalDateTime jetzt = now();
    vorher = sicherungsOrdner / zwischenSicherungsName(jetzt.year, jetzt.month, jetzt.day,
                                                       jetzt.hour, jetzt.minute, jetzt.second);
    try {
      AtomareDatei kopie(vorher);
      {
        auto ziel = db::Connection::open(kopie.temporaererPfad().string());
        daten::ohneJournal(ziel);
        db::kopiereDatenbank(aktuell, ziel);
      }
      kopie.uebernehmen();
    } catch (const DateiFehler& e) {
      throw SicherungsFehler(std::string("Die bisherigen Daten ließen sich nicht sichern. ") +
                             e.what());
    } catch (const db::DbError& e) {
      throw SicherungsFehler("Die bisherigen Daten ließen sich nicht sichern. " + e.germanReason());
    }

    AtomareDatei neu(datenbankPfad);
    {
      auto quelle = db::Connection::openReadOnly(datei.string());
      auto ziel = db::Connection::open(neu.temporaererPfad().string());
      daten::ohneJournal(ziel);
      daten::leseAnfang(quelle);
      db::kopiereDatenbank(quelle, ziel);
      daten::leseEnde(quelle);
    }
    if (haltepunkt) haltepunkt(Schritt::kopieGeschrieben);
    neu.uebernehmen();
    if (haltepunkt) haltepunkt(Schritt::umbenannt);
    daten::leseEnde(aktuell);
    daten::sperreFrei(sperre);
  } catch (const DateiFehler& e) {
    throw SicherungsFehler(e.what());
  } catch (const db::DbError& e) {
    throw SicherungsFehler(e.germanReason());
  }
  // An older variant gets what the start-up would give it; the data is in place already.
  try {
    auto c = db::Connection::open(datenbankPfad);
    c.executeScript(ladeAssetText("assets/orvel.sql"));
  } catch (const std::exception& e) {
    throw SicherungsFehler(std::string("Die Daten sind zurückgeholt, aber nicht auf den neuesten "
                                       "Stand gebracht: ") +
                           e.what());
  }
  return vorher;
}

}  // namespace orvel
