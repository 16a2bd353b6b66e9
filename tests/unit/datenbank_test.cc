/*
 * Exercises the storage layer on real SQLite files below test::testHome(): where the file lies,
 * how the schema gets into it, how strictly columns are read, and when start-up gives up. The
 * tests share that home and the one path datenbank() returns, so whatever a test leaves there is
 * met by the next one. Tests that need a known state therefore build it first, with
 * test::frischeDatenbank() or by removing the file, and those that write user-dirs.dirs or change
 * permissions undo that at the end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets.h"
#include "daten/benutzer_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/export_repository.h"
#include "daten/gemeinde_repository.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "fixture_db.h"
#include "start.h"
#include "test_home.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

// Reads the raw bytes; binary mode keeps them untranslated, so two results can be compared for an
// exact match. A file that cannot be opened gives an empty string.
std::string dateiInhalt(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Datenbank, PfadLiegtImDokumentenordnerUndFolgtUserDirs) {
  // Holds only while the test home has no user-dirs.dirs, because an entry there moves the
  // expected folder.
  EXPECT_EQ(datenbank(), (test::documentsDir() / "orveldienste.db").string());

  const fs::path eigenerOrdner = test::testHome() / "Eigene Dateien";
  {
    // The inner block closes the stream, so the entry is on disk before datenbank() is asked
    // again.
    std::ofstream dirs(test::testHome() / ".config/user-dirs.dirs");
    dirs << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Eigene Dateien\"\n";
  }
  EXPECT_EQ(datenbank(), (eigenerOrdner / "orveldienste.db").string());
  // Nothing in this test creates the folder, so asking for the path has to have done it.
  EXPECT_TRUE(fs::is_directory(eigenerOrdner));
  // The home is shared: a leftover entry would send the database of later tests to this folder.
  fs::remove(test::testHome() / ".config/user-dirs.dirs");
}

TEST(Datenbank, DokumentenordnerNachUserDirs) {
  const fs::path home = test::testHome();
  const fs::path dirs = home / ".config/user-dirs.dirs";
  struct Fall {
    std::string inhalt;
    fs::path ordner;
  };
  // Each entry pairs the content of user-dirs.dirs with the folder it must give. A missing key, a
  // relative value or one that amounts to the home itself ("$HOME", "$HOME/", "$HOME//.") falls
  // back to Documents. Backslash escapes are resolved, so \$1 in the file becomes $1, and the last
  // of two assignments wins.
  const Fall faelle[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Noten\"\n", home / "Noten"},
      {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME//.\"\n", home / "Documents"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/Noten \\\"alt\\\" \\$1 \\\\ x\"  # Kommentar\n",
       home / "Noten \"alt\" $1 \\ x"},
      {"XDG_DOCUMENTS_DIR=\"" + (home / "absolut").string() + "/\"\n", home / "absolut/"},
      {"XDG_DOCUMENTS_DIR=\"Dokumente\"\n", home / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Erst\"\nXDG_DOCUMENTS_DIR=\"$HOME/Zuletzt\"\n", home / "Zuletzt"},
  };
  for (const auto& fall : faelle) {
    // The temporary stream truncates the file and closes it at the end of the statement, so each
    // case is read alone and completely.
    std::ofstream(dirs) << fall.inhalt;
    // Paths compare element by element, so the trailing slash of the "absolut/" case counts and
    // has to be kept.
    EXPECT_EQ(fs::path(dokumentenVerzeichnis()), fall.ordner) << fall.inhalt;
    EXPECT_TRUE(fs::is_directory(fall.ordner)) << fall.inhalt;
  }
  fs::remove(dirs);
  EXPECT_EQ(fs::path(dokumentenVerzeichnis()), home / "Documents");
}

TEST(Datenbank, FehlendeDateiBekommtBeimOeffnenDasSchema) {
  test::frischeDatenbank();
  // The documents folder moved while the program runs: the next operation finds no file.
  fs::remove(datenbank());
  {
    auto c = test::verbindung();
    // The select names a table, so opening the connection must already have created the schema; an
    // empty new file would raise an error here.
    EXPECT_TRUE(c.select("SELECT * FROM Benutzer").empty());
    test::fuegeBenutzerEin(c, "Kantor");
  }
  // A second connection, opened after the first is gone, shows that the row reached the file and
  // that opening an existing file does not empty it.
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Benutzer"), 1);
}

TEST(Datenbank, OhneDokumentenordnerWirdErAngelegt) {
  // Takes away the folder together with any database in it, so both have to be created again.
  fs::remove_all(test::documentsDir());
  test::frischeDatenbank();
  EXPECT_TRUE(fs::exists(test::documentsDir() / "orveldienste.db"));
}

TEST(Datenbank, SpeicherklassenBleibenWieGeschrieben) {
  test::frischeDatenbank();
  auto c = test::verbindung();
  // The standard list writes one hour factor as the integer 1; it must come back as a real.
  c.execute(daten::EntgeltRepository::kImportAnweisung,
            {std::string("M"), std::string("MAV Arbeitszeit"), std::int64_t{1}, std::int64_t{0},
             std::int64_t{0}, std::int64_t{0}});
  const auto g = test::fuegeGemeindeEin(c, "St. Jakob", "12");
  test::fuegeBenutzerEin(c, "Kantor");
  // This insert leaves benutzer_default out, yet the loop below expects 0 from this row as well,
  // so the database has to supply the value.
  c.execute("INSERT INTO Benutzer (name) VALUES (?)", {std::string("Ohne Flag")});

  auto entgelt = c.select("SELECT * from EntgeltTabelle; ")[0];
  EXPECT_DOUBLE_EQ(entgelt.real("stundenFaktor"), 1.0);
  EXPECT_EQ(entgelt.integer("entgeltDefault"), 0);

  auto gemeinde = c.select("SELECT * FROM Gemeinde WHERE gemeinde_id = ?", {g})[0];
  EXPECT_EQ(gemeinde.text("km"), "12");
  EXPECT_EQ(gemeinde.integer("gemeindedefault"), 0);

  for (const auto& b : c.select("SELECT * from Benutzer; ")) {
    EXPECT_EQ(b.integer("benutzer_default"), 0);
  }
  // The user form writes the rate as "stundensatz"; readers use the declared name.
  c.execute("UPDATE Benutzer SET stundensatz = ?", {19.2});
  // SQLite matches column names in any case, so the update reaches the declared column, while the
  // lookup in a row is case-sensitive and needs the declared spelling. The update has no WHERE, so
  // the first row carries 19.2 whichever it is.
  EXPECT_DOUBLE_EQ(*c.select("SELECT * FROM Benutzer")[0].optReal("stundenSatz"), 19.2);
}

TEST(Datenbank, FalscherTypOderFehlendeSpalteIstEinLesefehler) {
  test::frischeDatenbank();
  auto c = test::verbindung();
  c.execute("INSERT INTO Benutzer (name, vorname) VALUES (?, NULL)", {std::string("X")});
  auto row = c.select("SELECT * FROM Benutzer")[0];
  // NULL is not turned into an empty text; a caller that expects it has to ask with optText. The
  // text "X" is likewise refused as an integer, where SQLite's own column access would convert it
  // to 0.
  EXPECT_THROW(row.text("vorname"), db::DbError);
  EXPECT_EQ(row.optText("vorname"), std::nullopt);
  EXPECT_THROW(row.integer("name"), db::DbError);
  EXPECT_THROW(row.text("Name"), db::DbError) << "column names are case-sensitive";
  EXPECT_THROW(row.text("gibt_es_nicht"), db::DbError);
}

// A row read in passing follows the same rules, and a failed read leaves the statement usable.
TEST(Datenbank, ZeilenImDurchlaufLesenStreng) {
  test::frischeDatenbank();
  auto c = test::verbindung();
  c.execute("INSERT INTO Benutzer (name, vorname) VALUES (?, NULL)", {std::string("X")});
  c.execute("INSERT INTO Benutzer (name, vorname) VALUES (?, ?)",
            {std::string("Y"), std::string("Ypsilon")});
  auto anweisung = c.prepare("SELECT name, vorname FROM Benutzer ORDER BY name");
  // Columns are addressed by position from 0. X sorts first and has no vorname, so column 1 throws
  // on the very first row.
  EXPECT_THROW(anweisung.each({}, [](const db::Cursor& z) { z.text(1); }), db::DbError);
  EXPECT_THROW(anweisung.each({}, [](const db::Cursor& z) { z.integer(0); }), db::DbError);
  std::vector<std::string> namen;
  // The two failed runs stopped at X; the third must start over, or X would be missing from the
  // list.
  anweisung.each({}, [&](const db::Cursor& z) { namen.emplace_back(z.text(0)); });
  EXPECT_EQ(namen, (std::vector<std::string>{"X", "Y"}));
}

TEST(Datenbank, SchemaSkriptLaeuftWiederholtOhneDatenverlust) {
  test::frischeDatenbank();
  {
    auto c = test::verbindung();
    test::fuegeBenutzerEin(c, "Kantor", 1);
  }
  // Both runs meet existing tables and a stored row; a script that dropped, reset or inserted
  // again would change the row count or the flag of 1.
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  auto c = test::verbindung();
  auto rows = c.select("SELECT * from Benutzer; ");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text("name"), "Kantor");
  EXPECT_EQ(rows[0].integer("benutzer_default"), 1);
}

TEST(Datenbank, SchemaSkriptAkzeptiertDateiEinerFrueherenVersion) {
  // datenbankVorbereiten looks for the schema script below this directory and throws if it needs
  // the script and finds none, so the directory is set before the old file is prepared.
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  fs::remove(datenbank());
  {
    // An earlier version: the same tables with a narrower index, with data in them.
    auto c = db::Connection::open(datenbank());
    c.executeScript(
        "CREATE TABLE Dienste (dienste_id INTEGER PRIMARY KEY, benutzer_id INTEGER, gemeinde_id "
        "INTEGER, entgelt_id INTEGER, datum_von INTEGER, datum_bis INTEGER, stundenGenau INTEGER, "
        "km TEXT, bemerkung TEXT);"
        "CREATE INDEX idx_dienste_benutzer ON Dienste (benutzer_id, gemeinde_id, datum_von);"
        "INSERT INTO Dienste (benutzer_id, km) VALUES (1, '7');");
  }
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  auto c = test::verbindung();
  // The old row must survive, and Benutzer, which the old file did not have, must now exist and be
  // empty.
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
  EXPECT_EQ(test::zaehle(c, "Benutzer"), 0);
  // The report form's tallies read the entries from the index alone, in its order.
  std::string plan;
  // EXPLAIN QUERY PLAN returns the steps of the plan as rows instead of the query's own result;
  // their detail texts are joined for the searches below.
  for (const auto& zeile : c.select(
           "EXPLAIN QUERY PLAN " + daten::ExportRepository::formularAnweisung(2, true, true),
           {std::int64_t{1}, std::int64_t{1}, std::int64_t{2}, std::int64_t{0}, std::int64_t{1}})) {
    plan += zeile.text("detail") + "\n";
  }
  // SQLite reports COVERING INDEX when it need not touch the table and TEMP B-TREE when it has to
  // sort or group by itself. The first must appear although the file began with a three-column
  // index.
  EXPECT_NE(plan.find("SEARCH d USING COVERING INDEX"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

TEST(Datenbank, TransaktionOhneCommitNimmtAllesZurueck) {
  test::frischeDatenbank();
  auto c = test::verbindung();
  const auto b = test::fuegeBenutzerEin(c, "Kantor");
  test::fuegeDienstEin(c, b, 1, 1, 0, 1000);
  try {
    // The misspelt column throws before commit(), and t is destroyed before the handler runs. The
    // first DELETE did succeed, so without the rollback the count of Dienste below would be 0.
    db::Transaction t(c);
    c.execute("DELETE FROM Dienste WHERE benutzer_id = ?", {b});
    c.execute("DELETE FROM Benutzer WHERE benutzr_id = ?", {b});  // broken statement
    t.commit();
    FAIL() << "the broken statement must throw";
  } catch (const db::DbError&) {
  }
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
  EXPECT_EQ(test::zaehle(c, "Benutzer"), 1);
}

TEST(Datenbank, TextWirdImmerAlsParameterGebunden) {
  test::frischeDatenbank();
  auto c = test::verbindung();
  const std::string boese = "'; DROP TABLE Dienste; --";
  const auto id = test::fuegeBenutzerEin(c, boese);
  EXPECT_EQ(c.select("SELECT * FROM Benutzer WHERE benutzer_id = ?", {id})[0].text("name"), boese);
  // Pasted into the SQL, the text would end the literal and drop Dienste; counting would then fail
  // for want of the table.
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
  // SQLite itself treats an unbound parameter as NULL and would insert the row, so the wrapper has
  // to refuse the call.
  EXPECT_THROW(c.execute("INSERT INTO Benutzer (name) VALUES (?)", {}), db::DbError)
      << "a missing parameter must not run the statement";
}

TEST(Start, KeineDatenbankdateiBrichtAbUndBleibtUnveraendert) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  const fs::path pfad = datenbank();
  {
    std::ofstream out(pfad, std::ios::binary);
    // The formula gives the same bytes in each run, beginning 13, 151. A SQLite file begins with
    // the text "SQLite format 3", so this one cannot pass for a database.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
  }
  const std::string vorher = dateiInhalt(pfad);
  try {
    datenbankVorbereiten(daten::Database::inDocumentsFolder());
    FAIL() << "a file that is not a database must stop the start";
  } catch (const StartFehler& e) {
    EXPECT_NE(std::string(e.what()).find("keine Datenbank"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dateiInhalt(pfad), vorher);
}

TEST(Start, FehlendesSkriptBrichtAb) {
  // A new file needs the script; a current one is only read.
  fs::remove(datenbank());
  setDatenVerzeichnis(test::freshDir("leer"));
  EXPECT_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()), StartFehler);
}

TEST(Start, SchreibgeschuetzteDatenbankStartetUndLiest) {
  if (geteuid() == 0) {
    // root ignores file permissions; open the file read-only through SQLite instead.
    test::frischeDatenbank();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(datenbank().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    char* err = nullptr;
    const std::string skript = ladeAssetText("assets/orvel.sql");
    // The script must succeed on a read-only connection, so on a current file it may not write
    // anything; a write would return SQLITE_READONLY, as the insert below does.
    EXPECT_EQ(sqlite3_exec(raw, skript.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "");
    // sqlite3_exec allocates the message, and the next call overwrites the pointer, so it is freed
    // in between; freeing null does nothing.
    sqlite3_free(err);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Benutzer (name) VALUES ('x')", nullptr, nullptr, &err),
              SQLITE_READONLY);
    sqlite3_free(err);
    sqlite3_close(raw);
    return;
  }
  test::frischeDatenbank();
  chmod(datenbank().c_str(), 0444);
  EXPECT_NO_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()));
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Benutzer"), 0);
  try {
    c.execute("INSERT INTO Benutzer (name) VALUES (?)", {std::string("x")});
    FAIL();
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.germanReason(), "Die Datenbank ist schreibgeschützt.");
  }
  // Makes the file writable again for later tests that use the same path.
  chmod(datenbank().c_str(), 0644);
}

}  // namespace
