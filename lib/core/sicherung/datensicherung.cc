#include "sicherung/datensicherung.h"

#include <sqlite3.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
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

// The daily copies this program wrote into a folder, by name and size, so that the keeping
// rule deletes nothing else: not a copy kept before a restore, not a file a person put there
// under a daily name. A folder without the list is one this version has not written to yet;
// the daily copies it holds then are those of the versions before, which count as its own.
constexpr const char* kEigeneKopienListe = ".orveldienste-tageskopien";

using EigeneKopien = std::map<std::string, std::uintmax_t>;

std::optional<EigeneKopien> leseEigeneKopien(const fs::path& ordner) {
  std::ifstream in(ordner / kEigeneKopienListe);
  if (!in) return std::nullopt;
  EigeneKopien kopien;
  std::string zeile;
  while (std::getline(in, zeile)) {
    const auto tab = zeile.rfind('\t');
    if (tab == std::string::npos) continue;
    try {
      kopien[zeile.substr(0, tab)] = std::stoull(zeile.substr(tab + 1));
    } catch (const std::exception&) {
      // A damaged line names no copy: that copy is kept.
    }
  }
  return kopien;
}

void schreibeEigeneKopien(const fs::path& ordner, const EigeneKopien& kopien) {
  std::ostringstream text;
  for (const auto& [name, groesse] : kopien) text << name << '\t' << groesse << '\n';
  const std::string bytes = text.str();
  AtomareDatei::schreiben(ordner / kEigeneKopienListe,
                          {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

std::optional<std::uintmax_t> groesse(const fs::path& pfad) {
  std::error_code fehler;
  const auto n = fs::file_size(pfad, fehler);
  if (fehler) return std::nullopt;
  return n;
}

bool istEigeneKopie(const EigeneKopien& kopien, const SicherungsDatei& d) {
  if (d.vonHand || !d.uhrzeit.empty()) return false;
  const auto it = kopien.find(d.pfad.filename().string());
  return it != kopien.end() && groesse(d.pfad) == it->second;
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
  EigeneKopien eigene;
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
    if (auto gelesen = leseEigeneKopien(ordner)) {
      eigene = std::move(*gelesen);
    } else {
      for (const SicherungsDatei& d : sicherungenIn(ordner)) {
        if (d.vonHand || !d.uhrzeit.empty()) continue;
        if (auto n = groesse(d.pfad)) eigene[d.pfad.filename().string()] = *n;
      }
    }
    schreibeSicherung(database, ergebnis.datei, zwischenSchritt);
    ergebnis.art = AutoSicherungsErgebnis::Art::erstellt;
    if (auto n = groesse(ergebnis.datei)) eigene[ergebnis.datei.filename().string()] = *n;
  } catch (const std::exception& e) {
    ergebnis.art = AutoSicherungsErgebnis::Art::fehler;
    ergebnis.meldung = std::string(kAutoSicherungFehlgeschlagen) + e.what();
    return ergebnis;
  }
  // Without the list on disk nothing is deleted: the next run could not tell its copies.
  try {
    schreibeEigeneKopien(ordner, eigene);
  } catch (const std::exception&) {
    return ergebnis;
  }
  // Only after a new copy is complete may old ones go; a failed deletion leaves one copy more.
  // The new copy itself does not count: it carries the date of a clock that may be wrong, and
  // a single run must not let it push out a copy that yesterday's run kept.
  auto vorhandene = sicherungenIn(ordner);
  std::erase_if(vorhandene, [&](const SicherungsDatei& d) { return d.pfad == ergebnis.datei; });
  bool geaendert = false;
  for (const auto& alt : abgelaufeneSicherungen(std::move(vorhandene), heute)) {
    if (!istEigeneKopie(eigene, alt)) continue;
    std::error_code ignoriert;
    if (fs::remove(alt.pfad, ignoriert)) {
      eigene.erase(alt.pfad.filename().string());
      geaendert = true;
    }
  }
  if (geaendert) {
    try {
      schreibeEigeneKopien(ordner, eigene);
    } catch (const std::exception&) {
      // A list that names a deleted copy deletes nothing more.
    }
  }
  return ergebnis;
}

}  // namespace orvel
