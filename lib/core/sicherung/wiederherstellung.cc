#include "sicherung/wiederherstellung.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "daten/migrationen.h"
#include "daten/write_transaction.h"
#include "db/connection.h"
#include "db/datenbank_kopie.h"
#include "db/db_error.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "util/atomare_datei.h"
#include "util/datei_fehler.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char kSqliteKennung[] = "SQLite format 3";  // with its NUL: 16 bytes
// The private copy of a checked backup; its temporary name follows the program's pattern, so
// that one left by a killed process goes at the next backup.
constexpr const char* kGepruefteKopie = "orveldienste-wiederherstellung.db";
constexpr const char* kSchema = "sicherung";

std::string journalGrund(const fs::path& datei) {
  return "Neben der Datei liegt das Journal einer abgebrochenen Änderung („" +
         datei.filename().string() +
         "-journal“); ohne sie zu Ende zu bringen, ist die Datei nicht vollständig.";
}

std::uint32_t grossEndian(const unsigned char* p, int bytes) {
  std::uint32_t wert = 0;
  for (int i = 0; i < bytes; ++i) wert = (wert << 8) | p[i];
  return wert;
}

// What the kind of file, its first 100 bytes and its size tell without SQLite. A pipe or a
// device is refused before anything reads from it: it could block forever.
void pruefeKopf(const fs::path& datei) {
  struct stat info {};
  if (::stat(datei.c_str(), &info) != 0) {
    throw SicherungsFehler("Die Datei lässt sich nicht lesen. " + DateiFehler::grund(errno));
  }
  if (S_ISDIR(info.st_mode)) throw SicherungsFehler("Die Auswahl ist ein Ordner.");
  if (!S_ISREG(info.st_mode)) throw SicherungsFehler("Die Auswahl ist keine gewöhnliche Datei.");
  const int fd = ::open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    throw SicherungsFehler("Die Datei lässt sich nicht lesen. " + DateiFehler::grund(errno));
  }
  unsigned char kopf[100] = {};
  std::size_t gelesen = 0;
  struct stat offen {};
  const bool regulaer = ::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode);
  while (regulaer && gelesen < sizeof kopf) {
    const ssize_t n = ::read(fd, kopf + gelesen, sizeof kopf - gelesen);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!regulaer) throw SicherungsFehler("Die Auswahl ist keine gewöhnliche Datei.");
  // A rollback journal beside the file belongs to a change that never ended: the file alone
  // is not a finished state. SQLite would roll it back, which a read-only check must not.
  static constexpr unsigned char kJournalKennung[8] = {0xd9, 0xd5, 0x05, 0xf9,
                                                       0x20, 0xa1, 0x63, 0xd7};
  unsigned char journal[8] = {};
  const fs::path journalPfad = datei.string() + "-journal";
  const int jd = ::open(journalPfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (jd >= 0) {
    struct stat jinfo {};
    const bool lesbar = ::fstat(jd, &jinfo) == 0 && S_ISREG(jinfo.st_mode) &&
                        ::read(jd, journal, sizeof journal) == sizeof journal;
    ::close(jd);
    if (lesbar && std::memcmp(journal, kJournalKennung, sizeof journal) == 0) {
      throw SicherungsFehler(journalGrund(datei));
    }
  }
  if (gelesen < 100 || std::memcmp(kopf, kSqliteKennung, sizeof kSqliteKennung) != 0) {
    throw SicherungsFehler("Die Datei ist keine Datenbank.");
  }
  std::uint32_t seite = grossEndian(kopf + 16, 2);
  if (seite == 1) seite = 65536;
  const std::uint32_t seiten = grossEndian(kopf + 28, 4);
  const auto groesse = static_cast<std::uintmax_t>(offen.st_size);
  // The page count in the header is valid when the change counter matches its check copy.
  const bool zaehlerGueltig = grossEndian(kopf + 24, 4) == grossEndian(kopf + 92, 4);
  if (seite < 512 || groesse % seite != 0 ||
      (zaehlerGueltig && seiten > 0 && groesse < static_cast<std::uintmax_t>(seiten) * seite)) {
    throw SicherungsFehler("Die Datei ist unvollständig (abgeschnitten).");
  }
}

SicherungsFehler fehlerDerDatei(const db::DbError& e, const fs::path& datei) {
  const std::string name = datei.filename().string();
  switch (e.code()) {
    case SQLITE_READONLY_ROLLBACK:
      return SicherungsFehler(journalGrund(datei));
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTINIT:
      return SicherungsFehler("Ein Teil der Daten liegt noch in „" + name +
                              "-wal“ und lässt sich an diesem Ort nicht lesen.");
    default:
      break;
  }
  if ((e.code() & 0xff) == SQLITE_CORRUPT || (e.code() & 0xff) == SQLITE_NOTADB) {
    return SicherungsFehler("Die Datei ist beschädigt.");
  }
  return SicherungsFehler(e.germanReason());
}

// Checks the file and, with `kopie`, writes the state it checked into that private file, in
// the same read transaction: what is restored is what was checked, whatever another program
// does with the file meanwhile.
daten::Bestand pruefeUndLies(const fs::path& datei, const fs::path* kopie) {
  pruefeKopf(datei);
  try {
    auto c = db::Connection::openReadOnly(datei.string());
    daten::leseAnfang(c);
    const std::string pruefung = daten::integritaetsPruefung(c);
    if (pruefung != "ok") {
      throw SicherungsFehler("Die Datei ist beschädigt (die Integritätsprüfung meldet Fehler).");
    }
    // Rows of a newer schema may mean something this program does not know.
    if (daten::schemaVersion(c) > daten::aktuelleSchemaVersion()) {
      throw SicherungsFehler(
          "Die Datei stammt von einer neueren Version von Orvel Dienst; diese Version liest sie "
          "nicht ein.");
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
    const daten::Bestand bestand = daten::zaehleBestand(c);
    if (kopie) {
      auto ziel = db::Connection::open(kopie->string());
      daten::ohneJournal(ziel);
      db::kopiereDatenbank(c, ziel);
    }
    daten::leseEnde(c);
    return bestand;
  } catch (const db::DbError& e) {
    throw fehlerDerDatei(e, datei);
  }
}

// Writes the temporary file under the first free name of `name(zaehler)`, zaehler 0, 2, 3, …
template <typename Name>
fs::path uebernehmeUnterFreiemNamen(AtomareDatei& datei, const fs::path& ordner, Name name) {
  for (int zaehler = 0; zaehler < 10000; zaehler = zaehler == 0 ? 2 : zaehler + 1) {
    const fs::path ziel = ordner / name(zaehler);
    if (datei.uebernehmenAls(ziel)) return ziel;
  }
  throw DateiFehler(EEXIST, "Im Sicherungsordner ist kein freier Name mehr.");
}

// The copy of the current data, taken while the caller holds the write lock, so that it is
// exactly what the restore replaces.
fs::path behalteAktuelle(const daten::Database& database, const fs::path& ordner,
                         const LocalDateTime& jetzt) {
  try {
    std::error_code fehler;
    fs::create_directories(ordner, fehler);
    if (fehler) throw DateiFehler(fehler.value());
    auto aktuell = database.openReadOnly();
    daten::leseAnfang(aktuell);
    AtomareDatei kopie(ordner / zwischenSicherungsName(jetzt.year, jetzt.month, jetzt.day,
                                                       jetzt.hour, jetzt.minute, jetzt.second));
    {
      auto ziel = db::Connection::open(kopie.temporaererPfad().string());
      daten::ohneJournal(ziel);
      db::kopiereDatenbank(aktuell, ziel);
    }
    daten::leseEnde(aktuell);
    return uebernehmeUnterFreiemNamen(kopie, ordner, [&](int zaehler) {
      return zwischenSicherungsName(jetzt.year, jetzt.month, jetzt.day, jetzt.hour, jetzt.minute,
                                    jetzt.second, zaehler);
    });
  } catch (const DateiFehler& e) {
    throw SicherungsFehler(std::string("Die bisherigen Daten ließen sich nicht sichern. ") +
                           e.what());
  } catch (const db::DbError& e) {
    throw SicherungsFehler("Die bisherigen Daten ließen sich nicht sichern. " + e.germanReason());
  }
}

void halt(const std::function<void(Wiederherstellung::Schritt)>& haltepunkt,
          Wiederherstellung::Schritt schritt) {
  if (haltepunkt) haltepunkt(schritt);
}

}  // namespace

daten::Bestand Wiederherstellung::pruefe(const fs::path& datei) {
  return pruefeUndLies(datei, nullptr);
}

daten::Bestand Wiederherstellung::aktuellerBestand(const daten::Database& database) {
  try {
    auto c = database.openReadOnly();
    return daten::zaehleBestand(c);
  } catch (const db::DbError&) {
    return {};
  }
}

fs::path Wiederherstellung::stelleWiederHer(const fs::path& datei, daten::Database& database,
                                            const fs::path& sicherungsOrdner,
                                            const LocalDateTime& jetzt,
                                            const std::function<void(Schritt)>& haltepunkt) {
  const std::string datenbankPfad = database.path();
  std::error_code gleich;
  if (fs::equivalent(datei, datenbankPfad, gleich)) {
    throw SicherungsFehler("Die Datei ist die aktuelle Datenbank.");
  }
  std::error_code fehler;
  fs::create_directories(sicherungsOrdner, fehler);
  if (fehler) {
    throw SicherungsFehler("Die bisherigen Daten ließen sich nicht sichern. " +
                           DateiFehler::grund(fehler.value()));
  }
  try {
    AtomareDatei gepruefte(sicherungsOrdner / kGepruefteKopie);
    pruefeUndLies(datei, &gepruefte.temporaererPfad());

    try {
      auto live = database.open();
      daten::mitRollbackJournal(live);
    } catch (const db::DbError&) {
      // A database left in WAL mode by an earlier version while another instance has it open:
      // the rows are replaced all the same, the mode changes at the next start.
    }
    daten::WriteTransaction schreiben(database, gepruefte.temporaererPfad().string(), kSchema);
    const fs::path vorher = behalteAktuelle(database, sicherungsOrdner, jetzt);
    halt(haltepunkt, Schritt::kopieGeschrieben);
    daten::ersetzeZeilen(schreiben.connection(), kSchema);
    schreiben.everythingReplaced();
    halt(haltepunkt, Schritt::zeilenErsetzt);
    schreiben.commit();
    halt(haltepunkt, Schritt::uebernommen);
    return vorher;
  } catch (const DateiFehler& e) {
    throw SicherungsFehler(e.what());
  } catch (const db::DbError& e) {
    throw SicherungsFehler(e.germanReason());
  }
}

fs::path Wiederherstellung::ersetzeBeschaedigte(const fs::path& datei,
                                                const std::string& datenbankPfad,
                                                const LocalDateTime& jetzt,
                                                const std::function<void(Schritt)>& haltepunkt) {
  const fs::path pfad(datenbankPfad);
  const fs::path ordner = pfad.has_parent_path() ? pfad.parent_path() : fs::path(".");
  std::error_code gleich;
  if (fs::equivalent(datei, pfad, gleich)) {
    throw SicherungsFehler("Die Datei ist die aktuelle Datenbank.");
  }
  try {
    AtomareDatei gepruefte(ordner / kGepruefteKopie);
    pruefeUndLies(datei, &gepruefte.temporaererPfad());
    AtomareDatei neu(pfad);
    {
      auto c = daten::neueDatenbank(neu.temporaererPfad().string());
      daten::anhaengen(c, gepruefte.temporaererPfad().string(), kSchema);
      daten::sperreSchreiben(c);
      daten::ersetzeZeilen(c, kSchema);
      daten::festschreiben(c);
      daten::abhaengen(c, kSchema);
    }
    halt(haltepunkt, Schritt::zeilenErsetzt);
    // The damaged file gets a second name first; the rename below then only drops the old
    // one. Its journal files go along, so that none of them is applied to the new file.
    fs::path beschaedigt;
    for (int zaehler = 0; beschaedigt.empty() && zaehler < 10000;
         zaehler = zaehler == 0 ? 2 : zaehler + 1) {
      char name[96];
      std::snprintf(name, sizeof name, "orveldienste-beschaedigt-%04d-%02d-%02d-%02d%02d%02d%s.db",
                    jetzt.year, jetzt.month, jetzt.day, jetzt.hour, jetzt.minute, jetzt.second,
                    zaehler == 0 ? "" : ("-" + std::to_string(zaehler)).c_str());
      const fs::path ziel = ordner / name;
      if (::link(pfad.c_str(), ziel.c_str()) == 0) {
        beschaedigt = ziel;
      } else if (errno != EEXIST) {
        std::error_code kopierFehler;
        if (fs::copy_file(pfad, ziel, fs::copy_options::none, kopierFehler)) {
          beschaedigt = ziel;
        } else if (kopierFehler != std::errc::file_exists) {
          throw DateiFehler(kopierFehler.value());
        }
      }
    }
    if (beschaedigt.empty()) throw DateiFehler(EEXIST, "Kein freier Name für die alte Datei.");
    for (const char* anhang : {"-journal", "-wal", "-shm"}) {
      const fs::path neben = pfad.string() + anhang;
      if (::rename(neben.c_str(), (beschaedigt.string() + anhang).c_str()) != 0 &&
          errno != ENOENT) {
        throw DateiFehler(errno);
      }
    }
    halt(haltepunkt, Schritt::kopieGeschrieben);
    neu.uebernehmen();
    halt(haltepunkt, Schritt::uebernommen);
    return beschaedigt;
  } catch (const DateiFehler& e) {
    throw SicherungsFehler(e.what());
  } catch (const db::DbError& e) {
    throw SicherungsFehler(e.germanReason());
  }
}

}  // namespace orvel
