#include "sicherung/datensicherung.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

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

}  // namespace

void schreibeSicherung(const std::string& datenbankPfad, const fs::path& ziel,
                       const std::function<void()>& zwischenSchritt) {
  if (!fs::exists(datenbankPfad)) throw SicherungsFehler("Die Datenbank existiert nicht.");
  try {
    AtomareDatei datei(ziel);
    {
      auto quelle = db::Connection::openReadOnly(datenbankPfad);
      auto kopie = db::Connection::open(datei.temporaererPfad().string());
      daten::ohneJournal(kopie);
      daten::leseAnfang(quelle);
      db::kopiereDatenbank(quelle, kopie, zwischenSchritt);
      daten::leseEnde(quelle);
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

AutoSicherungsErgebnis automatischeSicherung(const std::string& datenbankPfad,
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
    schreibeSicherung(datenbankPfad, ergebnis.datei, zwischenSchritt);
    ergebnis.art = AutoSicherungsErgebnis::Art::erstellt;
  } catch (const std::exception& e) {
    ergebnis.art = AutoSicherungsErgebnis::Art::fehler;
    ergebnis.meldung = std::string(kAutoSicherungFehlgeschlagen) + e.what();
    return ergebnis;
  }
  // Only after a new copy is complete may old ones go; a failed deletion leaves one copy more.
  for (const auto& alt : abgelaufeneSicherungen(sicherungenIn(ordner), heute.year, heute.month)) {
    std::error_code ignoriert;
    fs::remove(alt.pfad, ignoriert);
  }
  return ergebnis;
}

}  // namespace orvel
