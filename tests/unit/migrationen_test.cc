#include "daten/migrationen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"
#include "daten/benutzer_repository.h"
#include "daten/database.h"
#include "daten/dienst_repository.h"
#include "daten/entity_reader.h"
#include "daten/gemeinde_repository.h"
#include "daten/sicherung_abfragen.h"
#include "daten/tables.h"
#include "db/connection.h"
#include "start.h"
#include "test_home.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::string dateiInhalt(const fs::path& p) {
  // Binary mode keeps line-end translation out of the byte comparison. A file that cannot be
  // opened yields an empty string, not an error.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The columns of each of the named tables.
using Spalten = std::map<std::string, std::vector<std::string>>;
Spalten spaltenVon(db::Connection& c, const std::set<std::string>& tabellen) {
  Spalten spalten;
  for (const std::string& t : tabellen) spalten[t] = daten::spaltenDerTabelle(c, t);
  return spalten;
}

// The rows of the named tables, each value with its storage class, and their declarations;
// with `nur`, only the columns it names of each table.
std::vector<std::string> inhalt(db::Connection& c, const std::set<std::string>& tabellen,
                                bool mitDeklaration = true, const Spalten* nur = nullptr) {
  std::vector<std::string> zeilen;
  for (const std::string& tabelle : tabellen) {
    auto deklaration = c.prepare("SELECT sql FROM sqlite_master WHERE name = ?").query({tabelle});
    zeilen.push_back(tabelle + ": " +
                     (deklaration.empty() || !mitDeklaration ? "" : deklaration[0].text("sql")));
    std::string spalten = "*";
    if (nur && nur->count(tabelle)) {
      spalten.clear();
      for (const std::string& spalte : nur->at(tabelle)) {
        spalten += (spalten.empty() ? "\"" : ", \"") + spalte + "\"";
      }
    }
    for (const db::Row& daten :
         c.select("SELECT " + spalten + " FROM \"" + tabelle + "\" ORDER BY 1")) {
      std::string text;
      for (std::size_t i = 0; i < daten.size(); ++i) {
        const db::Value& v = daten.at(i);
        text += std::string(db::typeName(v)) + "|";
        if (auto* n = std::get_if<std::int64_t>(&v)) text += std::to_string(*n);
        if (auto* d = std::get_if<double>(&v)) {
          char bits[64];  // every bit of the real, not a rounded text
          std::snprintf(bits, sizeof bits, "%a", *d);
          text += bits;
        }
        if (auto* t = std::get_if<std::string>(&v)) text += *t;
        text += ";";
      }
      zeilen.push_back(text);
    }
  }
  return zeilen;
}

std::set<std::string> tabellen(db::Connection& c) {
  std::set<std::string> namen;
  // Tables that SQLite makes by itself, such as sqlite_sequence for AUTOINCREMENT, are not
  // filtered out here and would count in an exact comparison.
  for (const db::Row& row : c.select("SELECT name FROM sqlite_master WHERE type = 'table'")) {
    namen.insert(row.text("name"));
  }
  return namen;
}

std::set<std::string> indizes(db::Connection& c) {
  std::set<std::string> namen;
  // The filter drops the sqlite_autoindex_ entries that SQLite creates for UNIQUE and PRIMARY KEY
  // constraints, so that only indexes created by name are compared.
  for (const db::Row& row : c.select(
           "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'")) {
    namen.insert(row.text("name"));
  }
  return namen;
}

// One row for each table that a service refers to. They must go into fresh tables, because kDienst
// points at id 1 in all three.
constexpr const char* kZeilen =
    "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort, chorleiter, organist, "
    "pruefung, stufe, stundenSatz, pruefungsjahr, berufstart, benutzer_default) VALUES "
    "('Kantor', 'Anna', 'Adler', 'Domplatz 1', '12345 Sandmark', 0, 1, 'C-Prüfung', NULL, "
    "23.45, 20010630, NULL, 1);"
    "INSERT INTO Gemeinde (name, strasse, ort, km, vereinbarung, bemerkung, sonstiges, "
    "gemeindedefault) VALUES ('St. Marien', '', '', '12,5', NULL, 'Orgel', '', 0);"
    "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, backgroundcolor, "
    "textcolor, entgeltDefault) VALUES ('A', 'Hauptgottesdienst', 3.0, 0, 0, 1);";
// The end minus the begin is 3600000, the same as stundenGenau. Only columns that the narrow table
// of dateiEinerFruehenVersion also has are named, so both helpers can run this statement.
constexpr const char* kDienst =
    "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
    "stundenGenau, km, bemerkung) VALUES (1, 1, 1, 1710405000000, 1710408600000, 3600000, "
    "'12,5', 'mit Chor');";

// A file as the program wrote it before its schema had a number (user_version 0): its start-up
// script run on it, and rows of every storage class the screens write.
fs::path dateiDesBisherigenProgramms(const std::string& name) {
  const fs::path pfad = test::freshDir("migration_" + name) / "orveldienste.db";
  auto c = db::Connection::open(pfad.string());
  c.executeScript(ladeAssetText("assets/orvel.sql"));
  c.executeScript(kZeilen);
  c.executeScript(kDienst);
  // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and do not compile
  // in a function that returns a path.
  EXPECT_EQ(daten::schemaVersion(c), 0);
  return pfad;
}

// An earlier variant that the script brought up to date at the next start: the services alone,
// with a narrower index than today's.
fs::path dateiEinerFruehenVersion(const std::string& name) {
  const fs::path pfad = test::freshDir("migration_" + name) / "orveldienste.db";
  auto c = db::Connection::open(pfad.string());
  c.executeScript(
      "CREATE TABLE Dienste (dienste_id INTEGER PRIMARY KEY, benutzer_id INTEGER, gemeinde_id "
      "INTEGER, entgelt_id INTEGER, datum_von INTEGER, datum_bis INTEGER, stundenGenau INTEGER, "
      "km TEXT, bemerkung TEXT);"
      "CREATE INDEX idx_dienste_benutzer ON Dienste (benutzer_id, gemeinde_id, datum_von);");
  // The ids in this row point at tables that do not exist in this file. The insert works because
  // the declaration above names no foreign keys.
  c.executeScript(kDienst);
  return pfad;
}

// The first migration alone, as a file of version 1 has it.
const std::vector<daten::Migration>& nurErste() {
  // Taken from the front of the program's list, so it stays at one step however many migrations
  // are added later.
  static const std::vector<daten::Migration> liste = {daten::migrationen().front()};
  return liste;
}

// The migrations up to `version`, as a file of that version has them.
std::vector<daten::Migration> bis(int version) {
  std::vector<daten::Migration> liste;
  for (const daten::Migration& m : daten::migrationen()) {
    if (m.version <= version) liste.push_back(m);
  }
  return liste;
}

TEST(Migrationen, VersionenZaehlenVonEinsOhneLuecke) {
  const auto& liste = daten::migrationen();
  ASSERT_FALSE(liste.empty());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    // Index i holds version i + 1: the third entry must be version 3. A gap, a duplicate or a
    // swapped pair fails here.
    EXPECT_EQ(liste[i].version, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(daten::aktuelleSchemaVersion(), liste.back().version);
}

// The migrations on an empty file give exactly the program's tables with their columns.
TEST(Migrationen, Version1AusLeererDatei) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = test::freshDir("migration_leer") / "orveldienste.db";
  std::ofstream(pfad).close();
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, nurErste());
  EXPECT_EQ(daten::schemaVersion(c), 1);
  std::set<std::string> erwartet;
  // Every column but those the later steps add.
  const auto ohneSpaetere = [](const daten::TableInfo& info) {
    std::vector<std::string> spalten;
    for (const char* s : info.columns) {
      if (std::find_if(info.addedColumns.begin(), info.addedColumns.end(), [&](const char* neu) {
            return std::string(neu) == s;
          }) == info.addedColumns.end()) {
        spalten.push_back(s);
      }
    }
    return spalten;
  };
  for (const daten::TableInfo& info : daten::allTables()) {
    erwartet.insert(info.name);
    EXPECT_EQ(daten::spaltenDerTabelle(c, info.name), ohneSpaetere(info)) << info.name;
  }
  EXPECT_EQ(tabellen(c), erwartet);
  EXPECT_EQ(indizes(c), (std::set<std::string>{"idx_dienste_benutzer_zeit", "idx_dienste_entgelt",
                                               "idx_dienste_gemeinde"}));
  // The later steps add the narrow index of the user that the main screen reads at start, and
  // the columns they add, which make the program's columns complete.
  daten::migriere(c);
  EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
  EXPECT_EQ(indizes(c).count("idx_dienste_benutzer_nr"), 1u);
  for (const daten::TableInfo& info : daten::allTables()) {
    EXPECT_EQ(daten::spaltenDerTabelle(c, info.name),
              std::vector<std::string>(info.columns.begin(), info.columns.end()))
        << info.name;
  }
}

// Migration 1 on a file of the program before the numbering: the tables it had keep their
// rows and declarations; what the start-up script always added is added.
TEST(Migrationen, Version1AusDateiDesBisherigenProgramms) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  for (const fs::path& pfad :
       {dateiDesBisherigenProgramms("heute"), dateiEinerFruehenVersion("frueher")}) {
    SCOPED_TRACE(pfad);
    // Only the tables present beforehand are compared. The early file gains tables through the
    // migration, so a snapshot of all of them would differ even though nothing was lost.
    std::set<std::string> hatte;
    std::vector<std::string> vorher;
    {
      auto c = db::Connection::open(pfad.string());
      hatte = tabellen(c);
      vorher = inhalt(c, hatte);
    }
    {
      auto c = db::Connection::open(pfad.string());
      daten::migriere(c, nurErste());
      EXPECT_EQ(daten::schemaVersion(c), 1);
      EXPECT_EQ(inhalt(c, hatte), vorher);
      for (const daten::TableInfo& info : daten::allTables()) {
        EXPECT_EQ(tabellen(c).count(info.name), 1u) << info.name;
      }
      EXPECT_EQ(indizes(c).count("idx_dienste_benutzer_zeit"), 1u);
      // The early file brings this narrower index along, so the check shows that migration 1
      // removes it and does not merely add the wider one.
      EXPECT_EQ(indizes(c).count("idx_dienste_benutzer"), 0u);
    }
    // A current file is only read.
    const std::string aktuell = dateiInhalt(pfad);
    {
      auto c = db::Connection::open(pfad.string());
      daten::migriere(c, nurErste());
    }
    // Comparing bytes also catches a write that leaves all rows equal, such as setting the same
    // user_version again.
    EXPECT_EQ(dateiInhalt(pfad), aktuell);
  }
}

TEST(Migrationen, DateiEinesNeuerenProgrammsWirdAbgelehntUndNichtGeschrieben) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const int neuer = daten::aktuelleSchemaVersion() + 1;
  const auto neuereDatei = [&](const fs::path& pfad) {
    fs::remove(pfad);
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c);
    c.execute("PRAGMA user_version = " + std::to_string(neuer));
  };

  const fs::path pfad = test::freshDir("migration_neuer") / "orveldienste.db";
  neuereDatei(pfad);
  const std::string vorher = dateiInhalt(pfad);
  try {
    daten::Database database([&] { return pfad.string(); });
    auto c = database.open();
    FAIL() << "a newer file must be refused";
  } catch (const daten::SchemaZuNeu& e) {
    EXPECT_EQ(e.version(), neuer);
    EXPECT_EQ(e.germanReason(),
              "Die Datenbank stammt von einer neueren Version von Orvel Dienst; diese Version "
              "ändert sie nicht.");
  }
  EXPECT_EQ(dateiInhalt(pfad), vorher);

  // At start-up the same file stops the start with a sentence that says what to do.
  neuereDatei(datenbank());
  const std::string start = dateiInhalt(datenbank());
  try {
    datenbankVorbereiten(daten::Database::inDocumentsFolder());
    FAIL() << "a newer file must stop the start";
  } catch (const StartFehler& e) {
    EXPECT_NE(std::string(e.what()).find("neueren Version von Orvel Dienst"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(dateiInhalt(datenbank()), start);
  fs::remove(datenbank());
}

// A newer program's file in WAL mode, its version in the file's header or only in the log a
// newer program left beside it: the start refuses it and touches nothing, neither the file
// (its bytes and time) nor its log, and creates no -shm.
TEST(Migrationen, NeuereDateiImWalModusBleibtBeimStartUnberuehrt) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const int neuer = daten::aktuelleSchemaVersion() + 1;
  for (const bool nurImLog : {false, true}) {
    SCOPED_TRACE(nurImLog);
    const fs::path pfad = datenbank();
    for (const char* anhang : {"", "-wal", "-shm"}) fs::remove(pfad.string() + anhang);
    {
      auto c = db::Connection::open(pfad.string());
      daten::migriere(c);
      c.execute("PRAGMA journal_mode = WAL");
      if (nurImLog) {
        // The newer program ended without a checkpoint: its step lies in the log alone.
        c.execute("PRAGMA wal_autocheckpoint = 0");
        ASSERT_EQ(sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr),
                  SQLITE_OK);
      }
      c.execute("PRAGMA user_version = " + std::to_string(neuer));
    }
    fs::remove(pfad.string() + "-shm");
    ASSERT_EQ(fs::exists(pfad.string() + "-wal"), nurImLog);
    const std::string vorher = dateiInhalt(pfad);
    const std::string logVorher = nurImLog ? dateiInhalt(pfad.string() + "-wal") : "";
    const auto zeit = fs::last_write_time(pfad);
    EXPECT_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()), StartFehler);
    daten::Database database = daten::Database::inDocumentsFolder();
    EXPECT_THROW(database.open(), daten::SchemaZuNeu);
    EXPECT_EQ(dateiInhalt(pfad), vorher);
    EXPECT_EQ(fs::last_write_time(pfad), zeit);
    EXPECT_FALSE(fs::exists(pfad.string() + "-shm"));
    EXPECT_EQ(fs::exists(pfad.string() + "-wal"), nurImLog);
    if (nurImLog) {
      EXPECT_EQ(dateiInhalt(pfad.string() + "-wal"), logVorher);
    }
  }
  for (const char* anhang : {"", "-wal", "-shm"}) fs::remove(datenbank() + anhang);
}

TEST(Migrationen, JederSchrittInEigenerTransaktionUndNurEinmal) {
  const fs::path pfad = test::freshDir("migration_schritte") / "t.db";
  int zweiterLief = 0;
  bool dritterScheitert = true;
  const std::vector<daten::Migration> liste = {
      {1, [](db::Connection& c) { c.execute("CREATE TABLE A (x INTEGER)"); }},
      {2,
       [&](db::Connection& c) {
         ++zweiterLief;
         c.execute("INSERT INTO A (x) VALUES (2)");
       }},
      {3,
       [&](db::Connection& c) {
         // The table is created before the throw on purpose: only a rollback of the step can make
         // B disappear again.
         c.execute("CREATE TABLE B (y INTEGER)");
         if (dritterScheitert) throw std::runtime_error("Schritt 3 scheitert");
       }},
  };
  auto c = db::Connection::open(pfad.string());
  EXPECT_THROW(daten::migriere(c, liste), std::runtime_error);
  // Steps 1 and 2 stay done; step 3 left nothing behind.
  EXPECT_EQ(daten::schemaVersion(c), 2);
  EXPECT_EQ(c.select("SELECT count(*) AS n FROM A").at(0).integer("n"), 1);
  EXPECT_TRUE(daten::spaltenDerTabelle(c, "B").empty());

  dritterScheitert = false;
  // Goes on from version 2, so only step 3 runs. Repeating step 1 would fail on the existing table
  // A, and repeating step 2 would raise zweiterLief and the row count to 2.
  daten::migriere(c, liste);
  EXPECT_EQ(daten::schemaVersion(c), 3);
  EXPECT_EQ(zweiterLief, 1);
  EXPECT_EQ(c.select("SELECT count(*) AS n FROM A").at(0).integer("n"), 1);
  EXPECT_FALSE(daten::spaltenDerTabelle(c, "B").empty());
}

TEST(Migrationen, NurLesbareDateiBleibtWieSieIst) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("nur_lesen");
  const std::string vorher = dateiInhalt(pfad);
  auto c = db::Connection::openReadOnly(pfad.string());
  // On a read-only connection migriere neither throws nor migrates: the version stays 0 and the
  // old rows can still be read.
  EXPECT_NO_THROW(daten::migriere(c));
  EXPECT_EQ(daten::schemaVersion(c), 0);
  EXPECT_EQ(c.select("SELECT name FROM Benutzer").at(0).text("name"), "Kantor");
  EXPECT_EQ(dateiInhalt(pfad), vorher);
}

// The start and every later opening (a file that went missing or was replaced while the
// program runs) bring the file up to date.
TEST(Migrationen, StartUndJedesOeffnenMigrieren) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path alt = dateiDesBisherigenProgramms("start");
  fs::copy_file(alt, datenbank(), fs::copy_options::overwrite_existing);
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  {
    auto c = db::Connection::open(datenbank());
    EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
  }
  // Puts the old file over the one just migrated, as if it had been replaced while the program
  // runs. The connection above is closed by its block before the copy.
  fs::copy_file(alt, datenbank(), fs::copy_options::overwrite_existing);
  daten::Database database([] { return datenbank(); });
  auto c = database.open();
  EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
  EXPECT_EQ(c.select("SELECT name FROM Benutzer").at(0).text("name"), "Kantor");
}

// Migration 2 on a file of version 1: the calendar's two tables appear, every row stays.
TEST(Migrationen, LegtDieKalenderTabellenAn) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("kalender");
  std::set<std::string> hatte;
  std::vector<std::string> vorher;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, nurErste());
    hatte = tabellen(c);
    vorher = inhalt(c, hatte);
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(3));
  EXPECT_EQ(daten::schemaVersion(c), 3);
  EXPECT_EQ(inhalt(c, hatte), vorher);
  EXPECT_EQ(daten::spaltenDerTabelle(c, "KalenderHerkunft"),
            (std::vector<std::string>{"dienste_id", "uid", "recurrence_id", "beginn"}));
  EXPECT_EQ(daten::spaltenDerTabelle(c, "KalenderRegel"),
            (std::vector<std::string>{"regel_id", "art", "wort", "ziel_id"}));
  EXPECT_EQ(indizes(c).count("idx_kalenderherkunft_uid"), 1u);
}

// Migration 8 on a file of version 7: the employers gain "nicht mehr tätig", every one of them
// still active, every row as it was.
TEST(Migrationen, DienstgeberBekommenNichtMehrTaetig) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("nicht_mehr_taetig");
  std::set<std::string> hatte;
  std::vector<std::string> vorher;
  std::map<std::string, std::vector<std::string>> spaltenVorher;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(7));
    c.executeScript(kDienst);
    EXPECT_EQ(daten::spaltenDerTabelle(c, "Gemeinde").size(), 15u);
    hatte = tabellen(c);
    vorher = inhalt(c, hatte, false);
    for (const std::string& t : hatte) spaltenVorher[t] = daten::spaltenDerTabelle(c, t);
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(8));
  EXPECT_EQ(daten::schemaVersion(c), 8);
  EXPECT_EQ(inhalt(c, hatte, false, &spaltenVorher), vorher);
  const auto spalten = daten::spaltenDerTabelle(c, "Gemeinde");
  ASSERT_EQ(spalten.size(), 16u);
  EXPECT_EQ(spalten.back(), "nicht_mehr_taetig");
  EXPECT_EQ(
      c.select("SELECT COUNT(*) AS n FROM Gemeinde WHERE nicht_mehr_taetig = 0").at(0).integer("n"),
      c.select("SELECT COUNT(*) AS n FROM Gemeinde").at(0).integer("n"));
  // Run again (another instance, or a version number set back) it changes nothing.
  c.execute("PRAGMA user_version = 7");
  EXPECT_NO_THROW(daten::migriere(c, bis(8)));
  EXPECT_EQ(daten::spaltenDerTabelle(c, "Gemeinde").size(), 16u);
}

// Migration 9 on a file of version 8: the employers gain their kilometre money, none of them
// paying any and every one there and back, every row as it was; the employer form's repository
// reads them so.
TEST(Migrationen, DienstgeberBekommenKilometergeld) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("kilometergeld");
  std::set<std::string> hatte;
  std::vector<std::string> vorher;
  std::map<std::string, std::vector<std::string>> spaltenVorher;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(8));
    c.executeScript(kDienst);
    EXPECT_EQ(daten::spaltenDerTabelle(c, "Gemeinde").size(), 16u);
    hatte = tabellen(c);
    vorher = inhalt(c, hatte, false);
    for (const std::string& t : hatte) spaltenVorher[t] = daten::spaltenDerTabelle(c, t);
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(9));
  EXPECT_EQ(daten::schemaVersion(c), 9);
  EXPECT_EQ(inhalt(c, hatte, false, &spaltenVorher), vorher);
  const auto spalten = daten::spaltenDerTabelle(c, "Gemeinde");
  ASSERT_EQ(spalten.size(), 18u);
  EXPECT_EQ(spalten[16], "km_satz_cent");
  EXPECT_EQ(spalten[17], "hin_und_zurueck");
  const std::int64_t alle = c.select("SELECT COUNT(*) AS n FROM Gemeinde").at(0).integer("n");
  ASSERT_GT(alle, 0);
  EXPECT_EQ(c.select("SELECT COUNT(*) AS n FROM Gemeinde WHERE km_satz_cent IS NULL AND "
                     "hin_und_zurueck = 1")
                .at(0)
                .integer("n"),
            alle);
  for (const db::Row& zeile : c.select("SELECT * FROM Gemeinde")) {
    const daten::Gemeinde g = daten::readGemeinde(zeile);
    EXPECT_FALSE(g.kmSatz);
    EXPECT_TRUE(g.hinUndZurueck);
  }
  // Run again (another instance, or a version number set back) it changes nothing.
  c.execute("PRAGMA user_version = 8");
  EXPECT_NO_THROW(daten::migriere(c, bis(9)));
  EXPECT_EQ(daten::spaltenDerTabelle(c, "Gemeinde").size(), 18u);
}

// Migration 10 on a file of version 9: the two tables of the records appear, empty, and every
// row stays as it was.
TEST(Migrationen, LegtDieAbrechnungenAn) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("abrechnungen");
  std::set<std::string> hatte;
  std::vector<std::string> vorher;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(9));
    hatte = tabellen(c);
    vorher = inhalt(c, hatte, false);
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(10));
  EXPECT_EQ(daten::schemaVersion(c), 10);
  EXPECT_EQ(inhalt(c, hatte, false), vorher);
  EXPECT_EQ(
      daten::spaltenDerTabelle(c, "Abrechnungen"),
      (std::vector<std::string>{"abrechnung_id", "art", "benutzer_id", "gemeinde_id",
                                "gemeinde_name", "von", "bis", "datei", "erstellt_am", "betrag",
                                "km_geld", "status", "status_am", "erinnerung_aus", "geaendert"}));
  EXPECT_EQ(
      daten::spaltenDerTabelle(c, "AbrechnungsDienste"),
      (std::vector<std::string>{"abrechnung_id", "dienste_id", "gemeinde_id", "entgelt_id",
                                "datum_von", "datum_bis", "stundenGenau", "km", "bemerkung"}));
  EXPECT_EQ(c.select("SELECT count(*) AS n FROM Abrechnungen").at(0).integer("n"), 0);
  EXPECT_EQ(indizes(c).count("idx_abrechnungsdienste_dienst"), 1u);
  // Run again it changes nothing.
  c.execute("PRAGMA user_version = 9");
  EXPECT_NO_THROW(daten::migriere(c, bis(10)));
}

// Migration 11 on a file of version 10: every row that others point to gets an identity of its
// own, each one different, every row and column as it was; a row written afterwards gets one at
// its insert, whoever writes it, and one given with the row stays.
TEST(Migrationen, ZeilenBekommenEineEigeneIdentitaet) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("identitaet");
  std::set<std::string> hatte;
  std::vector<std::string> vorher;
  std::map<std::string, std::vector<std::string>> spaltenVorher;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(10));
    c.executeScript(kDienst);
    c.execute("INSERT INTO KalenderRegel (art, wort, ziel_id) VALUES ('gemeinde', 'dom', 1)");
    c.execute("INSERT INTO Abrechnungen (gemeinde_name) VALUES ('St. Marien')");
    hatte = tabellen(c);
    vorher = inhalt(c, hatte, false);
    for (const std::string& t : hatte) spaltenVorher[t] = daten::spaltenDerTabelle(c, t);
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(11));
  EXPECT_EQ(daten::schemaVersion(c), 11);
  EXPECT_EQ(inhalt(c, hatte, false, &spaltenVorher), vorher);
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (const std::string tabelle :
       {"Benutzer", "Gemeinde", "EntgeltTabelle", "Dienste", "KalenderRegel", "Abrechnungen"}) {
    SCOPED_TRACE(tabelle);
    EXPECT_EQ(daten::spaltenDerTabelle(c, tabelle).back(), "uuid");
    c.execute(tabelle == "KalenderRegel"
                  ? "INSERT INTO KalenderRegel (art, wort, ziel_id) VALUES ('entgelt', 'taufe', 1)"
                  : "INSERT INTO " + tabelle + " DEFAULT VALUES");
    const auto zeilen = c.select("SELECT uuid FROM " + tabelle);
    ASSERT_GE(zeilen.size(), 2u);
    std::set<std::string> verschieden;
    for (const auto& z : zeilen) {
      EXPECT_TRUE(std::regex_match(z.text("uuid"), uuid)) << z.text("uuid");
      verschieden.insert(z.text("uuid"));
    }
    EXPECT_EQ(verschieden.size(), zeilen.size());
  }
  c.execute("INSERT INTO Gemeinde (name, uuid) VALUES ('Mitgebracht', 'von-dort')");
  EXPECT_EQ(c.select("SELECT uuid FROM Gemeinde WHERE name = 'Mitgebracht'").at(0).text("uuid"),
            "von-dort");
  // Run again (another instance, or a version number set back) it changes nothing.
  const auto uuids = inhalt(c, {"Benutzer", "Dienste"}, false);
  c.execute("PRAGMA user_version = 10");
  EXPECT_NO_THROW(daten::migriere(c, bis(11)));
  EXPECT_EQ(inhalt(c, {"Benutzer", "Dienste"}, false), uuids);
}

// Files of every earlier version open and keep every row with its id; from then on no id is
// handed out twice, and no calendar origin is left without its service.
TEST(Migrationen, IdsBleibenUndWerdenNieWiederVergeben) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  for (int version = 0; version < daten::aktuelleSchemaVersion(); ++version) {
    SCOPED_TRACE(version);
    const fs::path pfad = dateiDesBisherigenProgramms("ids_" + std::to_string(version));
    std::set<std::string> hatte;
    Spalten spalten;
    std::vector<std::string> vorher;
    {
      auto c = db::Connection::open(pfad.string());
      if (version > 0) daten::migriere(c, bis(version));
      // Services 1 to 4, the second deleted: a gap the ids keep.
      for (int i = 0; i < 3; ++i) c.executeScript(kDienst);
      c.execute("DELETE FROM Dienste WHERE dienste_id = 2");
      if (version >= 3) {
        c.execute("INSERT INTO KalenderHerkunft (dienste_id, uid, beginn) VALUES (4, 'a@b', 1)");
        // An origin whose service a version before identities were kept deleted and left
        // behind.
        if (version < 5) {
          c.execute("INSERT INTO KalenderHerkunft (dienste_id, uid, beginn) VALUES (9, 'c@d', 1)");
        }
        c.execute(
            "INSERT INTO KalenderRegel (regel_id, art, wort, ziel_id) VALUES (7, 'gemeinde', "
            "'marien', 1)");
      }
      hatte = tabellen(c);
      hatte.erase("KalenderHerkunft");
      spalten = spaltenVon(c, hatte);
      vorher = inhalt(c, hatte, false);
    }
    daten::Database database([&] { return pfad.string(); });
    daten::DienstRepository dienste(database);
    std::int64_t hoechste = 0;
    {
      auto c = database.open();
      EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
      // A column a later step added is no change of the rows.
      EXPECT_EQ(inhalt(c, hatte, false, &spalten), vorher);
      const db::Rows herkunft = c.select("SELECT dienste_id FROM KalenderHerkunft");
      ASSERT_EQ(herkunft.size(), version >= 3 ? 1u : 0u);
      if (version >= 3) {
        EXPECT_EQ(herkunft[0].integer("dienste_id"), 4);
      }
      hoechste = c.select("SELECT max(dienste_id) AS n FROM Dienste").at(0).integer("n");
      EXPECT_EQ(indizes(c).count("idx_dienste_benutzer_beginn"), 1u);
    }
    daten::Dienst d = *dienste.dienstMitNr(hoechste);
    d.diensteId = 0;
    dienste.loeschen(hoechste);
    const std::int64_t neu = dienste.einfuegen(d);
    EXPECT_EQ(neu, hoechste + 1);
    // The origin of a deleted service does not pass to the new one.
    {
      auto c = database.open();
      EXPECT_TRUE(c.select("SELECT 1 FROM KalenderHerkunft WHERE dienste_id = ?", {neu}).empty());
    }
    daten::Benutzer b;
    b.name = "Neu";
    EXPECT_GT(daten::BenutzerRepository(database).einfuegen(b), 1);
  }
}

// Migration 6 on a file of version 5: every parish keeps its row and is Protestant; the column
// takes the choice of the form from then on. A file whose number went back to 5 with the column
// already there keeps its choices.
TEST(Migrationen, DienstgeberBekommenEvangelischesKirchenjahr) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("kirchenjahr");
  std::vector<std::string> vorher;
  Spalten spalten;
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(5));
    c.executeScript(
        "INSERT INTO Gemeinde (name, km, gemeindedefault) VALUES ('St. Ludgeri', '3', 1);");
    spalten = spaltenVon(c, {"Gemeinde"});
    vorher = inhalt(c, {"Gemeinde"}, false);
    EXPECT_EQ(std::count(spalten["Gemeinde"].begin(), spalten["Gemeinde"].end(), "kirchenjahr"), 0);
  }
  daten::Database database([&] { return pfad.string(); });
  {
    auto c = database.open();
    EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
    EXPECT_EQ(inhalt(c, {"Gemeinde"}, false, &spalten), vorher);
    const db::Rows zeilen = c.select("SELECT kirchenjahr FROM Gemeinde ORDER BY gemeinde_id");
    ASSERT_EQ(zeilen.size(), 2u);
    for (const db::Row& z : zeilen) EXPECT_EQ(z.text("kirchenjahr"), "evangelisch");
  }
  daten::GemeindeRepository gemeinden(database);
  for (const daten::Gemeinde& g : gemeinden.alle()) {
    EXPECT_EQ(g.tradition, kirchenjahr::Tradition::evangelisch);
  }
  daten::Gemeinde neu;
  neu.name = "St. Antonius";
  neu.tradition = kirchenjahr::Tradition::katholisch;
  const std::int64_t nr = gemeinden.einfuegen(neu);
  EXPECT_EQ(gemeinden.mitNr(nr)->tradition, kirchenjahr::Tradition::katholisch);
  daten::Gemeinde geaendert = *gemeinden.mitNr(1);
  geaendert.tradition = kirchenjahr::Tradition::keines;
  EXPECT_EQ(gemeinden.aendern(geaendert), 1);
  EXPECT_EQ(gemeinden.mitNr(1)->tradition, kirchenjahr::Tradition::keines);

  auto c = db::Connection::open(pfad.string());
  c.execute("PRAGMA user_version = 5");
  daten::migriere(c);
  EXPECT_EQ(daten::schemaVersion(c), daten::aktuelleSchemaVersion());
  EXPECT_EQ(c.select("SELECT kirchenjahr FROM Gemeinde WHERE gemeinde_id = ?", {nr})
                .at(0)
                .text("kirchenjahr"),
            "katholisch");
}

// Migration 7 on a file of version 6 that two windows' imports booked twice: the oldest twin
// keeps its origin, a younger one equal in every column goes, a changed one stays without an
// origin; another user's service of the same event is no twin. Afterwards the file refuses a
// second origin of the user for the occurrence.
TEST(Migrationen, KalenderZwillingeWerdenAufgeloestUndKoennenNichtWiederEntstehen) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = dateiDesBisherigenProgramms("kalender_zwillinge");
  {
    auto c = db::Connection::open(pfad.string());
    daten::migriere(c, bis(6));
    // Service 1 exists already; 2 equals it, 3 was changed afterwards, 4 is another user's.
    c.executeScript(kDienst);
    c.executeScript(kDienst);
    c.execute("UPDATE Dienste SET bemerkung = 'von Hand' WHERE dienste_id = 3");
    c.execute("INSERT INTO Benutzer (name) VALUES ('Zweite')");
    c.executeScript(kDienst);
    c.execute("UPDATE Dienste SET benutzer_id = 2 WHERE dienste_id = 4");
    for (int id : {1, 2, 3, 4}) {
      c.execute(
          "INSERT INTO KalenderHerkunft (dienste_id, uid, recurrence_id, beginn) VALUES "
          "(?, 'plan@gemeinde', '20240314T083000Z', 1)",
          {std::int64_t{id}});
    }
    // An override of another occurrence of the same event is no twin.
    c.executeScript(kDienst);
    c.execute(
        "INSERT INTO KalenderHerkunft (dienste_id, uid, recurrence_id, beginn) VALUES "
        "(5, 'plan@gemeinde', '20240321T083000Z', 1)");
  }
  auto c = db::Connection::open(pfad.string());
  daten::migriere(c, bis(7));
  EXPECT_EQ(daten::schemaVersion(c), 7);
  std::vector<std::int64_t> dienste, herkunft;
  for (const db::Row& z : c.select("SELECT dienste_id FROM Dienste ORDER BY 1")) {
    dienste.push_back(z.integer("dienste_id"));
  }
  for (const db::Row& z : c.select("SELECT dienste_id FROM KalenderHerkunft ORDER BY 1")) {
    herkunft.push_back(z.integer("dienste_id"));
  }
  EXPECT_EQ(dienste, (std::vector<std::int64_t>{1, 3, 4, 5}));
  EXPECT_EQ(herkunft, (std::vector<std::int64_t>{1, 4, 5}));
  // A second origin of the user for the same occurrence, by insert or by update, fails.
  EXPECT_THROW(c.execute("INSERT INTO KalenderHerkunft (dienste_id, uid, recurrence_id, beginn) "
                         "VALUES (3, 'plan@gemeinde', '20240314T083000Z', 1)"),
               db::DbError);
  EXPECT_THROW(c.execute("UPDATE KalenderHerkunft SET recurrence_id = '20240314T083000Z' WHERE "
                         "dienste_id = 5"),
               db::DbError);
  // The same origin written again onto its own service (a moved occurrence) is allowed.
  EXPECT_NO_THROW(
      c.execute("INSERT OR REPLACE INTO KalenderHerkunft (dienste_id, uid, "
                "recurrence_id, beginn) VALUES (1, 'plan@gemeinde', "
                "'20240314T083000Z', 2)"));
}

}  // namespace
}  // namespace orvel
