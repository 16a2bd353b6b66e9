// Backups and restore: the keeping rule, the daily copy with its faults (a folder that may not
// be written, a full disk, a save at the same moment), and a restore that never makes the
// database worse, also when the process is killed half-way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "daten/sicherung_abfragen.h"
#include "db/connection.h"
#include "eigene_mounts.h"
#include "einstellungen/einstellungen.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "fremde_schreibsperre.h"
#include "screens/alle_dienste_seite_state.h"
#include "sicherung/aufbewahrung.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "sicherung/wiederherstellung.h"
#include "start.h"
#include "test_home.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::string inhalt(const fs::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

void schreibe(const fs::path& pfad, const std::string& text) {
  std::ofstream(pfad, std::ios::binary) << text;
}

std::vector<std::string> namenIn(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& d : sicherungenIn(ordner)) namen.push_back(d.pfad.filename().string());
  return namen;
}

std::int64_t dienste(const std::string& pfad) {
  auto c = db::Connection::openReadOnly(pfad);
  return daten::zaehleBestand(c).dienste;
}

// One user, employer and pay-rate item with `n` entries, written in one transaction.
void fuelle(db::Connection& c, int n, const std::string& name = "Kantor") {
  const auto b = test::fuegeBenutzerEin(c, name, 1);
  const auto g = test::fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
  const auto e = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0, 1);
  db::Transaction t(c);
  auto einfuegen = c.prepare(
      "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
      "stundenGenau, km, bemerkung) VALUES (?, ?, ?, ?, ?, 3600000, '12', ?)");
  const std::int64_t start = toEpochMillis({2026, 12, 1, 10, 0});
  for (int i = 0; i < n; ++i) {
    const std::int64_t von = start - std::int64_t{i} * 3'600'000;
    einfuegen.execute(
        {b, g, e, von, von + 3'600'000, std::string("Bemerkung ") + std::to_string(i)});
  }
  t.commit();
}

class SicherungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    fs::remove(EinstellungenSpeicher::dateiPfad());
    ordner = test::freshDir("sicherungen");
    // Into the file, which every context made in the test reads.
    AppZustand().einstellungen().aendern(
        [&](Einstellungen& e) { e.sicherungsOrdner = ordner.string(); });
  }
  fs::path ordner;
};

// ---------------------------------------------------------------- names and keeping rule

TEST(SicherungsName, NurDieEigenenNamenZaehlenAlsSicherung) {
  struct Fall {
    const char* name;
    bool sicherung;
  };
  const Fall faelle[] = {
      {"orveldienste-2026-12-03.db", true},
      {"orveldienste-2026-12-03-142501.db", true},
      {".orveldienste-2026-12-03.db.1a2b3c4d.tmp", false},
      {".orveldienste.db.1a2b3c4d.tmp", false},
      {"orveldienste.db", false},
      {"orveldienste-2026-02-30.db", false},
      {"orveldienste-2026-12-03.db-journal", false},
      {"orveldienste-2026-12-3.db", false},
      {"Kopie von orveldienste-2026-12-03.db", false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(leseSicherungsName(f.name).has_value(), f.sicherung) << f.name;
  }
  EXPECT_EQ(tagesSicherungsName(2026, 3, 7), "orveldienste-2026-03-07.db");
}

TEST(Aufbewahrung, SiebenTageUndJeEineDerLetztenZwoelfMonate) {
  // Daily copies from 1 Dec 2025 to 15 Dec 2026, as a program that runs every day makes them.
  std::vector<SicherungsDatei> alle;
  for (std::int64_t t = toEpochMillis({2025, 12, 1, 12, 0});
       t <= toEpochMillis({2026, 12, 15, 12, 0}); t += 86'400'000) {
    const auto z = *fromEpochMillis(t);
    alle.push_back(*leseSicherungsName(tagesSicherungsName(z.year, z.month, z.day)));
  }
  alle.push_back(*leseSicherungsName("orveldienste-2026-12-15-093000.db"));
  std::vector<std::string> abgelaufen;
  for (const auto& d : abgelaufeneSicherungen(alle, 2026, 12)) {
    abgelaufen.push_back(d.pfad.string());
  }
  std::vector<std::string> behalten;
  for (const auto& d : alle) {
    if (std::find(abgelaufen.begin(), abgelaufen.end(), d.pfad.string()) == abgelaufen.end()) {
      behalten.push_back(d.pfad.string());
    }
  }
  std::sort(behalten.begin(), behalten.end());
  const std::vector<std::string> erwartet = {
      "orveldienste-2026-01-31.db", "orveldienste-2026-02-28.db",
      "orveldienste-2026-03-31.db", "orveldienste-2026-04-30.db",
      "orveldienste-2026-05-31.db", "orveldienste-2026-06-30.db",
      "orveldienste-2026-07-31.db", "orveldienste-2026-08-31.db",
      "orveldienste-2026-09-30.db", "orveldienste-2026-10-31.db",
      "orveldienste-2026-11-30.db", "orveldienste-2026-12-09.db",
      "orveldienste-2026-12-10.db", "orveldienste-2026-12-11.db",
      "orveldienste-2026-12-12.db", "orveldienste-2026-12-13.db",
      "orveldienste-2026-12-14.db", "orveldienste-2026-12-15-093000.db",
      "orveldienste-2026-12-15.db"};
  EXPECT_EQ(behalten, erwartet);
}

TEST(Aufbewahrung, NachLangerPauseBleibenDieNeuestenSieben) {
  // The program was not started for half a year: the last seven copies stay, not just today's.
  std::vector<SicherungsDatei> alle;
  for (int tag = 1; tag <= 10; ++tag) {
    alle.push_back(*leseSicherungsName(tagesSicherungsName(2026, 5, tag)));
  }
  alle.push_back(*leseSicherungsName(tagesSicherungsName(2026, 12, 15)));
  const auto abgelaufen = abgelaufeneSicherungen(alle, 2026, 12);
  ASSERT_EQ(abgelaufen.size(), 4u);
  for (const auto& d : abgelaufen) EXPECT_LE(d.tag, 4) << d.pfad;
}

// ---------------------------------------------------------------- automatic backup

TEST_F(SicherungTest, AutomatischeSicherungEinmalAmTagUndAlteFallenWeg) {
  {
    auto c = test::verbindung();
    fuelle(c, 5);
  }
  // Seven old copies (the oldest goes once today's is there), a foreign file and a temporary
  // file of an earlier crash.
  for (int tag = 1; tag <= 7; ++tag) schreibe(ordner / tagesSicherungsName(2024, 1, tag), "alt");
  schreibe(ordner / "meine Notizen.db", "fremd");
  schreibe(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp", "halb");

  const LocalDateTime heute{2026, 12, 15, 9, 0};
  const auto erstes = automatischeSicherung(datenbank(), ordner, heute);
  ASSERT_EQ(erstes.art, AutoSicherungsErgebnis::Art::erstellt) << erstes.meldung;
  EXPECT_EQ(erstes.datei, ordner / "orveldienste-2026-12-15.db");
  EXPECT_EQ(dienste(erstes.datei.string()), 5);
  {
    auto c = db::Connection::openReadOnly(erstes.datei.string());
    EXPECT_EQ(daten::integritaetsPruefung(c), "ok");
  }
  EXPECT_EQ(namenIn(ordner),
            (std::vector<std::string>{"orveldienste-2026-12-15.db", "orveldienste-2024-01-07.db",
                                      "orveldienste-2024-01-06.db", "orveldienste-2024-01-05.db",
                                      "orveldienste-2024-01-04.db", "orveldienste-2024-01-03.db",
                                      "orveldienste-2024-01-02.db"}));
  EXPECT_TRUE(fs::exists(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp"));
  EXPECT_TRUE(fs::exists(ordner / "meine Notizen.db"));

  // The same day again: nothing is written, the morning's copy stays as it was.
  {
    auto c = test::verbindung();
    fuelle(c, 1, "Organistin");
  }
  const std::string vorher = inhalt(erstes.datei);
  EXPECT_EQ(automatischeSicherung(datenbank(), ordner, heute).art,
            AutoSicherungsErgebnis::Art::schonVorhanden);
  EXPECT_TRUE(inhalt(erstes.datei) == vorher) << "changed: " << erstes.datei;
}

// A folder that may not be written and a disk that is full: a message, the older copies stay.
TEST_F(SicherungTest, AutomatischeSicherungScheitertMitMeldungUndAlteBleiben) {
  {
    auto c = test::verbindung();
    fuelle(c, 2000);  // some 300 kB: more than the small disk holds
  }
  struct Fall {
    const char* name;
    const char* grund;
  };
  for (const Fall& fall : {Fall{"nurLesbar", "schreibgeschützt"}, Fall{"voll", "kein Platz"}}) {
    SCOPED_TRACE(fall.name);
    const fs::path punkt = test::freshDir(fall.name);
    test::EigeneMounts mounts;
    const std::string fehler = std::string(fall.name) == "voll" ? mounts.tmpfs(punkt, "64k") : "";
    if (!fehler.empty()) GTEST_SKIP() << fehler;
    const fs::path alt = punkt / "orveldienste-2026-12-14.db";
    schreibe(alt, "die Sicherung von gestern");
    if (std::string(fall.name) == "nurLesbar") {
      if (auto f = mounts.nurLesbar(punkt); !f.empty()) GTEST_SKIP() << f;
    }
    const auto r = automatischeSicherung(datenbank(), punkt, {2026, 12, 15, 9, 0});
    EXPECT_EQ(r.art, AutoSicherungsErgebnis::Art::fehler);
    EXPECT_EQ(r.meldung.rfind(kAutoSicherungFehlgeschlagen, 0), 0u) << r.meldung;
    EXPECT_NE(r.meldung.find(fall.grund), std::string::npos) << r.meldung;
    EXPECT_EQ(inhalt(alt), "die Sicherung von gestern");
    std::vector<std::string> dateien;
    for (const auto& e : fs::directory_iterator(punkt)) dateien.push_back(e.path().filename());
    EXPECT_EQ(dateien, std::vector<std::string>{"orveldienste-2026-12-14.db"});
  }
}

// The copy of a large database while the person saves a service: the save waits for the copy,
// and both end well.
TEST_F(SicherungTest, SicherungUndSpeichernGleichzeitigGelingenBeide) {
  {
    auto c = test::verbindung();
    fuelle(c, 100'000);
  }
  test::FakeHost host;
  AlleDiensteSeiteState seite(host, host.app);
  seite.setDienstBeginn(toEpochMillis({2026, 12, 14, 10, 0}));
  seite.setDienstEnde(toEpochMillis({2026, 12, 14, 11, 0}));

  std::thread speichern;
  int schritte = 0;
  const auto r = automatischeSicherung(datenbank(), ordner, {2026, 12, 15, 9, 0}, [&] {
    // In the middle of the copy, with its read lock held.
    if (++schritte == 1) speichern = std::thread([&] { seite.speichern(); });
  });
  ASSERT_TRUE(speichern.joinable()) << "the copy took a single step";
  speichern.join();

  ASSERT_EQ(r.art, AutoSicherungsErgebnis::Art::erstellt) << r.meldung;
  EXPECT_EQ(host.snacks, std::vector<std::string>{AlleDiensteSeiteState::kGespeichert});
  EXPECT_EQ(dienste(datenbank()), 100'001);
  EXPECT_EQ(dienste(r.datei.string()), 100'000);
  auto c = db::Connection::openReadOnly(r.datei.string());
  EXPECT_EQ(daten::integritaetsPruefung(c), "ok");
}

// ---------------------------------------------------------------- restore

class WiederherstellungTest : public SicherungTest {
 protected:
  void SetUp() override {
    SicherungTest::SetUp();
    auto c = test::verbindung();
    fuelle(c, 3);
  }

  // A backup with other data: two users, 7 entries.
  fs::path sicherung(const std::string& name = "orveldienste-2026-12-03.db") {
    const fs::path ziel = test::freshDir("quelle") / name;
    const fs::path frisch = test::freshDir("andere") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      c.executeScript(inhalt(fs::path(ORVEL_SOURCE_DIR) / "assets/orvel.sql"));
      fuelle(c, 7, "Organistin");
      test::fuegeBenutzerEin(c, "Kantorin");
    }
    schreibeSicherung(frisch.string(), ziel);
    return ziel;
  }
};

TEST_F(WiederherstellungTest, FragtMitDemBestandUndStelltNurBeiJaWiederHer) {
  const fs::path datei = sicherung();
  const std::string vorher = inhalt(datenbank());
  test::FakeHost host;
  SicherungsAktionen aktionen(host, host.app);

  host.askAnswers = {0};  // "Abbrechen"
  aktionen.wiederherstellen(datei.string());
  ASSERT_EQ(host.dialogContents.size(), 1u);
  EXPECT_EQ(host.dialogContents[0],
            "Sicherung vom 3. Dez. 2026: 2 Benutzer, 1 Dienstgeber, 1 Vergütung, 7 "
            "Diensteinsätze (letzter Dienst 1. Dez. 2026). Aktuell: 1 Benutzer, 1 Dienstgeber, 1 "
            "Vergütung, 3 Diensteinsätze (letzter Dienst 1. Dez. 2026). Wiederherstellen?");
  EXPECT_EQ(host.askButtons[0], (std::vector<std::string>{"Abbrechen", "Wiederherstellen"}));
  EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
  EXPECT_TRUE(namenIn(ordner).empty());

  host.askAnswers = {1};
  aktionen.wiederherstellen(datei.string());
  EXPECT_EQ(host.replacements, 1);
  EXPECT_EQ(dienste(datenbank()), 7);
  // The previous data waits in the backup folder.
  const auto kopien = sicherungenIn(ordner);
  ASSERT_EQ(kopien.size(), 1u);
  EXPECT_FALSE(kopien[0].uhrzeit.empty());
  EXPECT_EQ(dienste(kopien[0].pfad.string()), 3);
  EXPECT_NE(host.snacks.back().find(kopien[0].pfad.filename().string()), std::string::npos)
      << host.snacks.back();
}

// Files that are no sound backup: a German reason, the database byte for byte as it was.
TEST_F(WiederherstellungTest, UngeeigneteDateienAendernNichts) {
  const fs::path gut = sicherung();
  const fs::path ordnerFall = test::freshDir("faelle");
  struct Fall {
    const char* name;
    std::function<void(const fs::path&)> mache;
    const char* grund;
  };
  const std::vector<Fall> faelle = {
      {"Text", [](const fs::path& p) { schreibe(p, "Liebe Gemeinde,\nbitte beachten Sie …\n"); },
       "keine Datenbank"},
      {"leer", [](const fs::path& p) { schreibe(p, ""); }, "keine Datenbank"},
      {"abgeschnitten",
       [&](const fs::path& p) {
         const std::string ganz = inhalt(gut);
         schreibe(p, ganz.substr(0, ganz.size() / 2));
       },
       "unvollständig"},
      {"fremdes Programm",
       [](const fs::path& p) {
         auto c = db::Connection::open(p.string());
         c.executeScript(
             "CREATE TABLE Rezepte (id INTEGER PRIMARY KEY, titel TEXT);"
             "INSERT INTO Rezepte (titel) VALUES ('Apfelkuchen');");
       },
       "die Tabelle „Benutzer“ fehlt"},
      {"fehlende Spalte",
       [&](const fs::path& p) {
         fs::copy_file(gut, p);
         auto c = db::Connection::open(p.string());
         c.executeScript("ALTER TABLE Dienste DROP COLUMN stundenGenau;");
       },
       "in der Tabelle „Dienste“ fehlt die Spalte „stundenGenau“"},
      {"beschädigte Seite",
       [&](const fs::path& p) {
         // The header and cell pointers of page 2 (the first table's root), as a failing
         // sector would leave them.
         std::string bytes = inhalt(gut);
         for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x5a';
         schreibe(p, bytes);
       },
       "beschädigt"},
  };
  const std::string vorher = inhalt(datenbank());
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const fs::path datei = ordnerFall / (std::string(fall.name) + ".db");
    fall.mache(datei);
    test::FakeHost host;
    host.askAnswers = {1};
    SicherungsAktionen(host, host.app).wiederherstellen(datei.string());
    EXPECT_TRUE(host.dialogContents.empty());
    ASSERT_EQ(host.snacks.size(), 1u);
    EXPECT_EQ(host.snacks[0].rfind(SicherungsAktionen::kNichtWiederhergestellt, 0), 0u);
    EXPECT_NE(host.snacks[0].find(fall.grund), std::string::npos) << host.snacks[0];
    EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
    // Also when the check is skipped and the restore itself is asked directly.
    EXPECT_THROW(Wiederherstellung::stelleWiederHer(datei, datenbank(), ordner), SicherungsFehler);
    EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
  }
  EXPECT_TRUE(namenIn(ordner).empty());
}

// A backup from an older version of the program (the narrower index of earlier versions)
// is fine and gets today's indexes; a backup on a read-only medium restores as well.
TEST_F(WiederherstellungTest, AelteresFormatUndNurLesbarerDatentraeger) {
  const fs::path datei = sicherung();
  {
    auto c = db::Connection::open(datei.string());
    c.executeScript(
        "DROP INDEX idx_dienste_benutzer_zeit; DROP INDEX idx_dienste_gemeinde;"
        "CREATE INDEX idx_dienste_benutzer ON Dienste (benutzer_id);");
  }
  const std::string bytes = inhalt(datei);
  test::EigeneMounts mounts;
  if (auto f = mounts.nurLesbar(datei.parent_path()); !f.empty()) GTEST_SKIP() << f;
  ASSERT_FALSE(std::ofstream(datei, std::ios::app)) << "the mount is not read-only";

  Wiederherstellung::stelleWiederHer(datei, datenbank(), ordner);
  EXPECT_TRUE(inhalt(datei) == bytes) << "changed: " << datei;
  EXPECT_EQ(dienste(datenbank()), 7);
  auto c = db::Connection::openReadOnly(datenbank());
  const auto indexe = c.select(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_dienste%' "
      "ORDER BY name");
  std::vector<std::string> namen;
  for (const auto& z : indexe) namen.push_back(z.text("name"));
  EXPECT_EQ(namen, (std::vector<std::string>{"idx_dienste_benutzer_zeit", "idx_dienste_entgelt",
                                             "idx_dienste_gemeinde"}));
}

TEST_F(WiederherstellungTest, AndereLaufendeInstanzMitSperreAendertNichts) {
  const fs::path datei = sicherung();
  const std::string vorher = inhalt(datenbank());
  test::FakeHost host;
  host.askAnswers = {1};
  {
    test::FremdeSchreibsperre sperre(datenbank());
    SicherungsAktionen(host, host.app).wiederherstellen(datei.string());
  }
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_EQ(host.snacks.back(),
            std::string(SicherungsAktionen::kNichtWiederhergestellt) +
                "Die Datenbank wird gerade von einem anderen Programm benutzt.");
  EXPECT_EQ(host.replacements, 0);
  EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
}

// The process dies between writing the restored copy and renaming it, or right after the
// rename: on the next start the database is whole, the old or the restored one, and the
// temporary file left behind is no backup.
TEST_F(WiederherstellungTest, AbbruchDurchSigkillLaesstAltOderNeuGanz) {
  const fs::path datei = sicherung();
  // Backups beside the database: the left-over temporary file lies among them.
  const fs::path dokumente = fs::path(datenbank()).parent_path();
  AppZustand().einstellungen().aendern(
      [&](Einstellungen& e) { e.sicherungsOrdner = dokumente.string(); });

  for (auto schritt :
       {Wiederherstellung::Schritt::kopieGeschrieben, Wiederherstellung::Schritt::umbenannt}) {
    test::frischeDatenbank();
    {
      auto c = test::verbindung();
      fuelle(c, 3);
    }
    for (const auto& d : sicherungenIn(dokumente)) fs::remove(d.pfad);
    const std::string alt = inhalt(datenbank());

    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      test::FakeHost host;
      host.askAnswers = {1};
      SicherungsAktionen aktionen(host, host.app);
      aktionen.haltepunkt = [schritt](Wiederherstellung::Schritt s) {
        if (s == schritt) ::kill(::getpid(), SIGKILL);
      };
      aktionen.wiederherstellen(datei.string());
      ::_exit(3);  // the kill did not come
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Started again.
    datenbankVorbereiten(daten::Database::inDocumentsFolder());
    auto c = db::Connection::openReadOnly(datenbank());
    EXPECT_EQ(daten::integritaetsPruefung(c), "ok");
    if (schritt == Wiederherstellung::Schritt::kopieGeschrieben) {
      EXPECT_TRUE(inhalt(datenbank()) == alt) << "changed: " << datenbank();
    } else {
      EXPECT_EQ(daten::zaehleBestand(c).dienste, 7);
    }
    bool temporaer = false;
    for (const auto& e : fs::directory_iterator(dokumente)) {
      temporaer = temporaer || e.path().extension() == ".tmp";
    }
    EXPECT_EQ(temporaer, schritt == Wiederherstellung::Schritt::kopieGeschrieben);
    // Only the copy of the previous data is a backup, and it is whole.
    const auto kopien = sicherungenIn(dokumente);
    ASSERT_EQ(kopien.size(), 1u);
    EXPECT_EQ(dienste(kopien[0].pfad.string()), 3);
    for (const auto& e : fs::directory_iterator(dokumente)) {
      if (e.path().extension() == ".tmp") fs::remove(e.path());
    }
  }
}

}  // namespace
}  // namespace orvel
