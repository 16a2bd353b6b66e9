#include "sicherung/datensicherung.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "daten/sicherung_abfragen.h"
#include "db/connection.h"
#include "db/datenbank_kopie.h"
#include "db/db_error.h"
#include "sicherung/aufbewahrung.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "util/atomare_datei.h"
#include "util/datei_fehler.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

std::string grundFuer(const db::DbError& e) {
  // Errors of the copy's own file say what is wrong with the target, not with the database.
  switch (e.code() & 0xff) {
    case SQLITE_FULL:
      return DateiFehler::grund(ENOSPC);
    case SQLITE_IOERR:  // mostly a full or vanished disk while writing the copy
      return "Beim Schreiben der Kopie ist ein Fehler aufgetreten (Datenträger voll?).";
    default:
      return e.germanReason();
  }
}

// Temporary files of the program's own pattern that no living process holds any more: a
// copy or a restore that was killed. One still being written holds its lock and stays.
void entferneVerwaiste(const fs::path& ordner) {
  std::error_code fehler;
  std::vector<fs::path> weg;
  for (fs::directory_iterator it(ordner, fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    const fs::path& p = it->path();
    if (!istEigeneTemporaereDatei(p) || it->is_directory(fehler)) continue;
    // SQLite's files beside a temporary file go with it.
    std::string haupt = p.string();
    for (const char* anhang : {"-journal", "-wal", "-shm"}) {
      const std::string a = anhang;
      if (haupt.size() > a.size() && haupt.compare(haupt.size() - a.size(), a.size(), a) == 0) {
        haupt.resize(haupt.size() - a.size());
      }
    }
    std::error_code fehlt;
    if (!fs::exists(haupt, fehlt) || AtomareDatei::verwaist(haupt)) weg.push_back(p);
  }
  for (const auto& p : weg) {
    std::error_code ignoriert;
    fs::remove(p, ignoriert);
  }
}

}  // namespace

void schreibeSicherung(const daten::Database& database, const fs::path& ziel,
                       const std::function<void()>& zwischenSchritt) {
  if (!fs::exists(database.path())) throw SicherungsFehler("Die Datenbank existiert nicht.");
  try {
    AtomareDatei datei(ziel);
    {
      auto quelle = database.openReadOnly();
      auto kopie = db::Connection::open(datei.temporaererPfad().string());
      daten::ohneJournal(kopie);
      daten::leseAnfang(quelle);
      db::kopiereDatenbank(quelle, kopie, zwischenSchritt);
      daten::leseEnde(quelle);
    }
    {
      // The pages carry the source's journal mode. Opened anew, the copy leaves a WAL mode of
      // the source behind, so that it stands alone without a log file beside it.
      auto kopie = db::Connection::open(datei.temporaererPfad().string());
      daten::mitRollbackJournal(kopie);
    }
    datei.uebernehmen();
  } catch (const DateiFehler& e) {
    throw SicherungsFehler(e.what());
  } catch (const db::DbError& e) {
    throw SicherungsFehler(grundFuer(e));
  } catch (const std::filesystem::filesystem_error& e) {
    throw SicherungsFehler(DateiFehler::grund(e.code().value()));
  }
}

AutoSicherungsErgebnis automatischeSicherung(const daten::Database& database,
                                             const fs::path& ordner, const LocalDateTime& heute,
                                             const std::function<void()>& zwischenSchritt) {
  AutoSicherungsErgebnis ergebnis;
  ergebnis.datei = ordner / tagesSicherungsName(heute.year, heute.month, heute.day);
  try {
    std::error_code fehler;
    fs::create_directories(ordner, fehler);
    if (fehler) throw SicherungsFehler(DateiFehler::grund(fehler.value()));
    if (fs::exists(ergebnis.datei)) {
      ergebnis.art = AutoSicherungsErgebnis::Art::schonVorhanden;
      return ergebnis;
    }
    entferneVerwaiste(ordner);
    entferneVerwaiste(fs::path(database.path()).parent_path());
    schreibeSicherung(database, ergebnis.datei, zwischenSchritt);
    ergebnis.art = AutoSicherungsErgebnis::Art::erstellt;
  } catch (const std::exception& e) {
    ergebnis.art = AutoSicherungsErgebnis::Art::fehler;
    ergebnis.meldung = std::string(kAutoSicherungFehlgeschlagen) + e.what();
    return ergebnis;
  }
  // Only after a new copy is complete may old ones go; a failed deletion leaves one copy more.
  // The new copy itself does not count: it carries the date of a clock that may be wrong, and
  // a single run must not let it push out a copy that yesterday's run kept.
  auto vorhandene = sicherungenIn(ordner);
  std::erase_if(vorhandene, [&](const SicherungsDatei& d) { return d.pfad == ergebnis.datei; });
  for (const auto& alt : abgelaufeneSicherungen(std::move(vorhandene), heute)) {
    std::error_code ignoriert;
    fs::remove(alt.pfad, ignoriert);
  }
  return ergebnis;
}

}  // namespace orvel
