// Backups and restore: the keeping rule, the daily copy with its faults (a folder that may not
// be written, a full disk, a save at the same moment), and a restore that never makes the
// database worse, also when the process is killed half-way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "daten/abrechnungs_waechter.h"
#include "daten/dienst_repository.h"
#include "daten/migrationen.h"
#include "daten/sicherung_abfragen.h"
#include "daten/write_transaction.h"
#include "db/connection.h"
#include "eigene_mounts.h"
#include "einstellungen/einstellungen.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "fremde_schreibsperre.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/sicherung_am_host.h"
#include "sicherung/aufbewahrung.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "sicherung/wiederherstellung.h"
#include "start.h"
#include "test_home.h"
#include "util/atomare_datei.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

// The program's own database in the documents folder, as the screens reach it.
daten::Database& live() {
  static daten::Database database = daten::Database::inDocumentsFolder();
  return database;
}

namespace fs = std::filesystem;

// When the restores below run, where the time does not matter.
constexpr LocalDateTime kJetzt{2026, 12, 15, 8, 5, 9};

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

// Every row of the four tables as text, for comparing the data of two files.
// The columns every backup has: a restore gives a column that an older backup lacks its default.
std::string auszug(const std::string& pfad) {
  auto c = db::Connection::openReadOnly(pfad);
  std::string text;
  for (const auto& tabelle : daten::benoetigteTabellen()) {
    // The columns every backup has; a newer schema's own columns start with their defaults.
    std::string spalten;
    for (const char* spalte : tabelle.spalten) {
      spalten += (spalten.empty() ? "" : ", ") + std::string(spalte);
    }
    for (const auto& z : c.select("SELECT " + spalten + " FROM " + tabelle.name + " ORDER BY 1")) {
      text += tabelle.name;
      for (std::size_t i = 0; i < z.size(); ++i) {
        text += "|" + std::visit(
                          [](const auto& w) -> std::string {
                            using T = std::decay_t<decltype(w)>;
                            if constexpr (std::is_same_v<T, std::monostate>) {
                              return "NULL";
                            } else if constexpr (std::is_same_v<T, std::string>) {
                              return w;
                            } else {
                              return std::to_string(w);
                            }
                          },
                          z.at(i));
      }
      text += "\n";
    }
  }
  return text;
}

std::vector<std::string> benutzerNamen(const std::string& pfad) {
  auto c = db::Connection::openReadOnly(pfad);
  std::vector<std::string> namen;
  for (const auto& z : c.select("SELECT name FROM Benutzer ORDER BY name")) {
    namen.push_back(z.text("name"));
  }
  return namen;
}

// What the program's schema puts into sqlite_master, and what a file has there.
std::vector<std::string> schemaObjekte(const std::string& pfad) {
  auto c = db::Connection::openReadOnly(pfad);
  std::vector<std::string> namen;
  for (const auto& z : c.select("SELECT type || ' ' || name AS n FROM sqlite_master ORDER BY n")) {
    namen.push_back(z.text("n"));
  }
  return namen;
}

std::string journalModus(const std::string& pfad) {
  auto c = db::Connection::open(pfad);
  return daten::journalModus(c);
}

LocalDateTime tageSpaeter(const LocalDateTime& tag, int tage) {
  LocalDateTime mittag = tag;
  mittag.hour = 12;
  mittag.minute = mittag.second = mittag.millisecond = 0;
  return *fromEpochMillis(toEpochMillis(mittag) + std::int64_t{tage} * 86'400'000);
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
      {"orveldienste-2026-12-03-142501-2.db", true},
      {"orveldienste-2026-12-03-142501-17.db", true},
      {"orveldienste-2026-12-03-142501-1.db", false},
      {"orveldienste-2026-12-03-142501-02.db", false},
      {"orveldienste-2026-12-03-142501-.db", false},
      {"orveldienste-2026-12-03-von-Hand.db", true},
      {"orveldienste-2026-12-03-von-hand.db", false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(leseSicherungsName(f.name).has_value(), f.sicherung) << f.name;
  }
  EXPECT_EQ(tagesSicherungsName(2026, 3, 7), "orveldienste-2026-03-07.db");
  EXPECT_EQ(zwischenSicherungsName(2026, 3, 7, 2, 30, 0, 2), "orveldienste-2026-03-07-023000-2.db");
  EXPECT_EQ(handSicherungsName(2026, 3, 7), "orveldienste-2026-03-07-von-Hand.db");
  EXPECT_TRUE(leseSicherungsName("orveldienste-2026-03-07-von-Hand.db")->vonHand);
  // The same second twice: the second copy sorts after the first.
  EXPECT_GT(leseSicherungsName("orveldienste-2026-03-07-023000-2.db")->schluessel(),
            leseSicherungsName("orveldienste-2026-03-07-023000.db")->schluessel());
  for (const char* name : {".orveldienste-2026-12-03.db.1a2b3c4d.tmp",
                           ".orveldienste-wiederherstellung.db.1a2b3c4d.tmp-journal"}) {
    EXPECT_TRUE(istEigeneTemporaereDatei(name)) << name;
  }
  for (const char* name : {".orveldienste-2026-12-03.db", "orveldienste.db.tmp", ".notiz.tmp"}) {
    EXPECT_FALSE(istEigeneTemporaereDatei(name)) << name;
  }
}

// What a program that ran every day from 1 Dec 2025 to 15 Dec 2026 keeps.
const std::vector<std::string> kNachEinemJahr = {
    "orveldienste-2026-01-31.db", "orveldienste-2026-02-28.db", "orveldienste-2026-03-31.db",
    "orveldienste-2026-04-30.db", "orveldienste-2026-05-31.db", "orveldienste-2026-06-30.db",
    "orveldienste-2026-07-31.db", "orveldienste-2026-08-31.db", "orveldienste-2026-09-30.db",
    "orveldienste-2026-10-31.db", "orveldienste-2026-11-30.db", "orveldienste-2026-12-09.db",
    "orveldienste-2026-12-10.db", "orveldienste-2026-12-11.db", "orveldienste-2026-12-12.db",
    "orveldienste-2026-12-13.db", "orveldienste-2026-12-14.db", "orveldienste-2026-12-15-093000.db",
    "orveldienste-2026-12-15.db"};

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
  for (const auto& d : abgelaufeneSicherungen(alle, {2026, 12, 15, 9, 0})) {
    abgelaufen.push_back(d.pfad.string());
  }
  std::vector<std::string> behalten;
  for (const auto& d : alle) {
    if (std::find(abgelaufen.begin(), abgelaufen.end(), d.pfad.string()) == abgelaufen.end()) {
      behalten.push_back(d.pfad.string());
    }
  }
  std::sort(behalten.begin(), behalten.end());
  EXPECT_EQ(behalten, kNachEinemJahr);
}

TEST(Aufbewahrung, NachLangerPauseBleibenDieNeuestenSieben) {
  // The program was not started for half a year: the last seven copies stay, not just today's.
  std::vector<SicherungsDatei> alle;
  for (int tag = 1; tag <= 10; ++tag) {
    alle.push_back(*leseSicherungsName(tagesSicherungsName(2026, 5, tag)));
  }
  alle.push_back(*leseSicherungsName(tagesSicherungsName(2026, 12, 15)));
  const auto abgelaufen = abgelaufeneSicherungen(alle, {2026, 12, 15, 9, 0});
  ASSERT_EQ(abgelaufen.size(), 4u);
  for (const auto& d : abgelaufen) EXPECT_LE(d.tag, 4) << d.pfad;
}

// A clock set back to 2000 or a year ahead: one run of the daily backup deletes none of the
// copies the year before kept, and after the clock is set right again (behind the copy of the
// wrong year) none either.
TEST_F(SicherungTest, FalscheUhrLoeschtKeineSicherungDesLetztenJahres) {
  {
    auto c = test::verbindung();
    fuelle(c, 1);
  }
  for (const LocalDateTime falsch :
       {LocalDateTime{2000, 1, 1, 9, 0}, LocalDateTime{2027, 12, 15, 9, 0}}) {
    SCOPED_TRACE(falsch.year);
    for (const auto& e : fs::directory_iterator(ordner)) fs::remove(e.path());
    for (const auto& name : kNachEinemJahr) schreibe(ordner / name, "alt");
    const auto r = automatischeSicherung(live(), ordner, falsch);
    ASSERT_EQ(r.art, AutoSicherungsErgebnis::Art::erstellt) << r.meldung;
    const auto wieder = automatischeSicherung(live(), ordner, {2026, 12, 16, 9, 0});
    ASSERT_EQ(wieder.art, AutoSicherungsErgebnis::Art::erstellt) << wieder.meldung;
    for (const auto& name : kNachEinemJahr) EXPECT_TRUE(fs::exists(ordner / name)) << name;
  }
}

// "Datensicherung erstellen…" into the backup folder under the suggested name: the daily
// backups of the next 30 days leave that copy alone.
TEST_F(SicherungTest, VonHandGemachteSicherungUeberlebtDreissigTage) {
  {
    auto c = test::verbindung();
    fuelle(c, 2);
  }
  // The person takes the suggested name in the backup folder.
  struct NimmtVorschlag : test::FakeHost {
    fs::path ordner;
    void chooseSavePath(const std::string&, const std::string& vorschlag,
                        std::function<void(std::optional<std::string>)> done) override {
      saveNames.push_back(vorschlag);
      done((ordner / vorschlag).string());
    }
  } host;
  host.ordner = ordner;
  const LocalDateTime heute{2026, 12, 15, 9, 0};
  host.app.uhr().stelle(heute);
  SicherungsAktionen aktionen(sicherungAmHost(host), host.app);
  aktionen.erstellen();
  ASSERT_EQ(host.snacks, std::vector<std::string>{SicherungsAktionen::kGespeichert});
  EXPECT_EQ(host.saveNames.at(0), "orveldienste-2026-12-15-von-Hand.db");
  const fs::path vonHand = ordner / host.saveNames.at(0);
  ASSERT_TRUE(fs::exists(vonHand));
  const std::string bytes = inhalt(vonHand);
  for (int tag = 0; tag <= 30; ++tag) {
    const auto r = automatischeSicherung(live(), ordner, tageSpaeter(heute, tag));
    ASSERT_NE(r.art, AutoSicherungsErgebnis::Art::fehler) << r.meldung;
  }
  EXPECT_TRUE(fs::exists(vonHand) && inhalt(vonHand) == bytes) << vonHand;
  // The daily copies themselves did expire: the rule still works around it.
  EXPECT_LT(sicherungenIn(ordner).size(), 31u);
}

// ---------------------------------------------------------------- automatic backup

TEST_F(SicherungTest, AutomatischeSicherungEinmalAmTagUndAlteFallenWeg) {
  {
    auto c = test::verbindung();
    fuelle(c, 5);
  }
  // Eight old copies (the oldest goes; today's copy does not count against the others), a
  // foreign file, temporary files of an earlier crash in the folder and beside the database,
  // and one of a copy that is still being written.
  for (int tag = 1; tag <= 8; ++tag) schreibe(ordner / tagesSicherungsName(2024, 1, tag), "alt");
  schreibe(ordner / "meine Notizen.db", "fremd");
  schreibe(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp", "halb");
  schreibe(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp-journal", "halb");
  const fs::path nebenDerDatenbank =
      fs::path(datenbank()).parent_path() / ".orveldienste.db.0badf00d.tmp";
  schreibe(nebenDerDatenbank, "halb");
  AtomareDatei laufend(ordner / "orveldienste-2026-12-16.db");

  const LocalDateTime heute{2026, 12, 15, 9, 0};
  const auto erstes = automatischeSicherung(live(), ordner, heute);
  ASSERT_EQ(erstes.art, AutoSicherungsErgebnis::Art::erstellt) << erstes.meldung;
  EXPECT_EQ(erstes.datei, ordner / "orveldienste-2026-12-15.db");
  EXPECT_EQ(dienste(erstes.datei.string()), 5);
  {
    auto c = db::Connection::openReadOnly(erstes.datei.string());
    EXPECT_EQ(daten::integritaetsPruefung(c), "ok");
  }
  EXPECT_EQ(namenIn(ordner),
            (std::vector<std::string>{"orveldienste-2026-12-15.db", "orveldienste-2024-01-08.db",
                                      "orveldienste-2024-01-07.db", "orveldienste-2024-01-06.db",
                                      "orveldienste-2024-01-05.db", "orveldienste-2024-01-04.db",
                                      "orveldienste-2024-01-03.db", "orveldienste-2024-01-02.db"}));
  EXPECT_FALSE(fs::exists(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp"));
  EXPECT_FALSE(fs::exists(ordner / ".orveldienste-2026-12-14.db.0badf00d.tmp-journal"));
  EXPECT_FALSE(fs::exists(nebenDerDatenbank));
  EXPECT_TRUE(fs::exists(laufend.temporaererPfad()));
  EXPECT_TRUE(fs::exists(ordner / "meine Notizen.db"));

  // The same day again: nothing is written, the morning's copy stays as it was.
  {
    auto c = test::verbindung();
    fuelle(c, 1, "Organistin");
  }
  const std::string vorher = inhalt(erstes.datei);
  EXPECT_EQ(automatischeSicherung(live(), ordner, heute).art,
            AutoSicherungsErgebnis::Art::schonVorhanden);
  EXPECT_TRUE(inhalt(erstes.datei) == vorher) << "changed: " << erstes.datei;
}

// The keeping rule deletes only the daily copies the program wrote (those there before this
// version ran count as its own): a copy kept before a restore and a file put there later
// under a daily name stay, however old.
TEST_F(SicherungTest, AufbewahrungLoeschtNurDieEigenenTageskopien) {
  {
    auto c = test::verbindung();
    fuelle(c, 1);
  }
  for (int tag = 1; tag <= 8; ++tag) schreibe(ordner / tagesSicherungsName(2024, 1, tag), "alt");
  const fs::path vorDerWiederherstellung = ordner / zwischenSicherungsName(2024, 1, 1, 10, 15, 0);
  schreibe(vorDerWiederherstellung, "vorher");
  ASSERT_EQ(automatischeSicherung(live(), ordner, {2026, 12, 15, 9, 0}).art,
            AutoSicherungsErgebnis::Art::erstellt);
  // The oldest daily copy of the earlier version went; the one kept before a restore did not.
  EXPECT_FALSE(fs::exists(ordner / tagesSicherungsName(2024, 1, 1)));
  EXPECT_TRUE(fs::exists(vorDerWiederherstellung));
  // A person puts a file under the daily name of that day back; and replaces another copy.
  const fs::path vonHandHingelegt = ordner / tagesSicherungsName(2024, 1, 1);
  schreibe(vonHandHingelegt, "meins");
  const fs::path ueberschrieben = ordner / tagesSicherungsName(2024, 1, 3);
  schreibe(ueberschrieben, "eine andere Datei");
  for (int tag = 16; tag <= 31; ++tag) {
    const auto r = automatischeSicherung(live(), ordner, {2026, 12, tag, 9, 0});
    ASSERT_EQ(r.art, AutoSicherungsErgebnis::Art::erstellt) << r.meldung;
  }
  // The program's own copies expired as the rule says ...
  EXPECT_FALSE(fs::exists(ordner / tagesSicherungsName(2024, 1, 2)));
  EXPECT_FALSE(fs::exists(ordner / tagesSicherungsName(2026, 12, 16)));
  EXPECT_TRUE(fs::exists(ordner / tagesSicherungsName(2026, 12, 31)));
  // ... nothing else did.
  EXPECT_TRUE(fs::exists(vorDerWiederherstellung));
  EXPECT_EQ(inhalt(vonHandHingelegt), "meins");
  EXPECT_EQ(inhalt(ueberschrieben), "eine andere Datei");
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
    const auto r = automatischeSicherung(live(), punkt, {2026, 12, 15, 9, 0});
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
  const auto r = automatischeSicherung(live(), ordner, {2026, 12, 15, 9, 0}, [&] {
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
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), ziel);
    return ziel;
  }
};

TEST_F(WiederherstellungTest, FragtMitDemBestandUndStelltNurBeiJaWiederHer) {
  const fs::path datei = sicherung();
  const std::string vorher = inhalt(datenbank());
  test::FakeHost host;
  host.app.uhr().stelle(kJetzt);
  SicherungsAktionen aktionen(sicherungAmHost(host), host.app);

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
  // The previous data waits in the backup folder, named by the context's clock.
  const auto kopien = sicherungenIn(ordner);
  ASSERT_EQ(kopien.size(), 1u);
  EXPECT_EQ(kopien[0].pfad.filename(), "orveldienste-2026-12-15-080509.db");
  EXPECT_EQ(dienste(kopien[0].pfad.string()), 3);
  EXPECT_NE(host.snacks.back().find(kopien[0].pfad.filename().string()), std::string::npos)
      << host.snacks.back();
}

// The check and the restore run on the worker. While the restore runs, a save on a screen is
// refused with the reason, and so is a second restore; once it is done, the screens hear of
// it before its message, and the writes are free again. "Abbrechen" before the commit leaves
// the data as it was.
TEST_F(WiederherstellungTest, WaehrendDerWiederherstellungWirdNichtsGeschrieben) {
  const fs::path datei = sicherung();
  for (const bool abbrechen : {false, true}) {
    SCOPED_TRACE(abbrechen ? "abgebrochen" : "durchgelaufen");
    test::frischeDatenbank();
    {
      auto c = test::verbindung();
      fuelle(c, 3);
    }
    test::FakeHost host;
    host.app.uhr().stelle(kJetzt);
    host.haltArbeit = true;
    host.askAnswers = {1};
    SicherungsAktionen aktionen(sicherungAmHost(host), host.app);
    AlleDiensteSeiteState seite(host, host.app);
    seite.setDienstBeginn(toEpochMillis({2026, 12, 14, 10, 0}));
    seite.setDienstEnde(toEpochMillis({2026, 12, 14, 11, 0}));

    aktionen.wiederherstellen(datei.string());
    ASSERT_EQ(host.arbeit.size(), 1u);
    EXPECT_TRUE(host.dialogContents.empty()) << "the question waits for the check";
    host.arbeiteEinenAuftrag();
    ASSERT_EQ(host.dialogContents.size(), 1u);
    ASSERT_EQ(host.arbeit.size(), 1u);
    EXPECT_EQ(host.workerLabels,
              (std::vector<std::string>{SicherungsAktionen::kWirdGeprueft,
                                        SicherungsAktionen::kWirdWiederhergestellt}));

    // The restore waits on the worker: nothing else writes meanwhile.
    seite.speichern();
    ASSERT_EQ(host.snacks.size(), 1u);
    EXPECT_NE(host.snacks.back().find(SicherungsAktionen::kSchreibenGesperrt), std::string::npos)
        << host.snacks.back();
    aktionen.wiederherstellen(datei.string());
    EXPECT_EQ(host.snacks.back(), std::string(SicherungsAktionen::kNichtWiederhergestellt) +
                                      SicherungsAktionen::kSchreibenGesperrt);
    EXPECT_EQ(host.arbeit.size(), 1u);
    EXPECT_EQ(dienste(datenbank()), 3);
    EXPECT_EQ(host.replacements, 0);

    if (abbrechen) host.arbeit.front().progress->cancel();
    host.arbeiteEinenAuftrag();
    EXPECT_EQ(host.replacements, abbrechen ? 0 : 1);
    EXPECT_EQ(dienste(datenbank()), abbrechen ? 3 : 7);
    if (abbrechen) {
      EXPECT_EQ(host.snacks.back(), SicherungsAktionen::kAbgebrochen);
    } else {
      EXPECT_EQ(host.snacks.back().rfind(SicherungsAktionen::kWiederhergestellt, 0), 0u)
          << host.snacks.back();
    }
    EXPECT_FALSE(host.app.database().writesBlocked());
    EXPECT_NO_THROW({ daten::WriteTransaction frei(host.app.database()); });
    if (abbrechen) {
      // The form is as it was before the restore began.
      host.snacks.clear();
      seite.speichern();
      EXPECT_EQ(host.snacks, std::vector<std::string>{AlleDiensteSeiteState::kGespeichert});
      EXPECT_EQ(dienste(datenbank()), 4);
    }
  }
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
      {"neuere Version",
       [&](const fs::path& p) {
         fs::copy_file(gut, p);
         auto c = db::Connection::open(p.string());
         c.execute("PRAGMA user_version = 999");
       },
       "neueren Version"},
      {"beschädigte Seite",
       [&](const fs::path& p) {
         // The header and cell pointers of page 2 (the first table's root), as a failing
         // sector would leave them.
         std::string bytes = inhalt(gut);
         for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x5a';
         schreibe(p, bytes);
       },
       "beschädigt"},
      // Reading a pipe would wait for a writer that never comes.
      {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "keine gewöhnliche Datei"},
      // A copy taken while a program was in the middle of a change, its journal beside it.
      {"mit Journal",
       [&](const fs::path& p) {
         fs::copy_file(gut, p);
         const pid_t kind = fork();
         if (kind == 0) {
           auto c = db::Connection::open(p.string());
           // More than the page cache holds: SQLite writes pages into the file before the end.
           c.execute("PRAGMA cache_size = 10");
           c.execute("BEGIN IMMEDIATE");
           c.execute(
               "INSERT INTO Dienste (bemerkung) SELECT printf('%.3000c', 'x') FROM (WITH RECURSIVE "
               "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) SELECT i FROM n)");
           ::kill(::getpid(), SIGKILL);
         }
         int status = 0;
         ASSERT_EQ(::waitpid(kind, &status, 0), kind);
         ASSERT_GT(fs::file_size(p.string() + "-journal"), 0u);
       },
       "Journal einer abgebrochenen Änderung"},
  };
  const std::string vorher = inhalt(datenbank());
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const fs::path datei = ordnerFall / (std::string(fall.name) + ".db");
    fall.mache(datei);
    test::FakeHost host;
    host.askAnswers = {1};
    SicherungsAktionen(sicherungAmHost(host), host.app).wiederherstellen(datei.string());
    EXPECT_TRUE(host.dialogContents.empty());
    ASSERT_EQ(host.snacks.size(), 1u);
    EXPECT_EQ(host.snacks[0].rfind(SicherungsAktionen::kNichtWiederhergestellt, 0), 0u);
    EXPECT_NE(host.snacks[0].find(fall.grund), std::string::npos) << host.snacks[0];
    // The message stays until it is closed.
    ASSERT_EQ(host.actions.size(), 1u);
    EXPECT_EQ(host.actions[0].label, SicherungsAktionen::kSchliessen);
    EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
    // Also when the check is skipped and the restore itself is asked directly.
    EXPECT_THROW(Wiederherstellung::stelleWiederHer(datei, live(), ordner, kJetzt),
                 SicherungsFehler);
    EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
  }
  EXPECT_TRUE(namenIn(ordner).empty());
  // The checked copies are gone again.
  EXPECT_TRUE(fs::is_empty(ordner));
}

// A backup from an older version of the program (the narrower index of earlier versions)
// is fine and gets today's indexes; a backup on a read-only medium restores as well.
// The calendar's origins and learned words come from the backup with the services they name;
// a backup from before them leaves none of the replaced services' behind.
TEST_F(WiederherstellungTest, KalenderHerkunftGehtMitDenDiensten) {
  const auto herkunft = [](const std::string& pfad) {
    auto c = db::Connection::openReadOnly(pfad);
    std::vector<std::string> z;
    for (const auto& r : c.select("SELECT dienste_id, uid FROM KalenderHerkunft ORDER BY 1")) {
      z.push_back(std::to_string(r.integer("dienste_id")) + " " + r.text("uid"));
    }
    z.push_back(
        std::to_string(c.select("SELECT count(*) AS n FROM KalenderRegel").at(0).integer("n")));
    return z;
  };
  {
    auto c = test::verbindung();
    c.execute("INSERT INTO KalenderHerkunft VALUES (2, 'live@gemeinde', '', 0)");
    c.execute("INSERT INTO KalenderRegel (art, wort, ziel_id) VALUES ('gemeinde', 'marien', 1)");
  }
  const fs::path mitKalender = test::freshDir("mit_kalender") / "orveldienste-2026-12-04.db";
  {
    const fs::path frisch = test::freshDir("kalender_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, 4, "Organistin");
      c.execute("INSERT INTO KalenderHerkunft VALUES (3, 'plan@gemeinde', '', 0)");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), mitKalender);
  }
  Wiederherstellung::stelleWiederHer(mitKalender, live(), ordner, kJetzt);
  EXPECT_EQ(herkunft(datenbank()), (std::vector<std::string>{"3 plan@gemeinde", "0"}));

  Wiederherstellung::stelleWiederHer(sicherung(), live(), ordner, kJetzt);
  EXPECT_EQ(dienste(datenbank()), 7);
  EXPECT_EQ(herkunft(datenbank()), std::vector<std::string>{"0"});
}

// The records of what was billed come with a backup that has them; one from before them keeps
// the file's records, and those whose services the restore changed say so.
TEST_F(WiederherstellungTest, AbrechnungenKommenMitOderBleibenUndMerkenDenUnterschied) {
  const auto abrechnungen = [](const std::string& pfad) {
    auto c = db::Connection::openReadOnly(pfad);
    std::vector<std::string> z;
    for (const auto& r :
         c.select("SELECT a.gemeinde_name, a.geaendert, count(x.dienste_id) AS n FROM "
                  "Abrechnungen a LEFT JOIN AbrechnungsDienste x ON x.abrechnung_id = "
                  "a.abrechnung_id GROUP BY a.abrechnung_id ORDER BY a.abrechnung_id")) {
      z.push_back(r.text("gemeinde_name") + " " + std::to_string(r.integer("geaendert")) + " " +
                  std::to_string(r.integer("n")));
    }
    return z;
  };
  const auto verbuche = [](db::Connection& c, const std::string& name) {
    c.execute(
        "INSERT INTO Abrechnungen (gemeinde_id, gemeinde_name, datei, erstellt_am) VALUES "
        "(1, ?, 'a.xlsx', 0)",
        {name});
    c.execute(
        "INSERT INTO AbrechnungsDienste (abrechnung_id, dienste_id, gemeinde_id, "
        "entgelt_id, datum_von, datum_bis, stundenGenau, km, bemerkung) SELECT ?, "
        "dienste_id, gemeinde_id, entgelt_id, datum_von, datum_bis, stundenGenau, km, "
        "bemerkung FROM Dienste WHERE dienste_id = 2",
        {c.lastInsertRowId()});
  };
  daten::Database mitWaechter = daten::Database::inDocumentsFolder();
  mitWaechter.addWriteHook(std::make_shared<daten::AbrechnungsWaechter>());
  {
    auto c = test::verbindung();
    verbuche(c, "live");
  }
  const fs::path mitAbrechnung = test::freshDir("mit_abrechnung") / "orveldienste-2026-12-04.db";
  {
    const fs::path frisch = test::freshDir("abrechnung_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, 4, "Organistin");
      verbuche(c, "gesichert");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), mitAbrechnung);
  }
  Wiederherstellung::stelleWiederHer(mitAbrechnung, mitWaechter, ordner, kJetzt);
  EXPECT_EQ(abrechnungen(datenbank()), std::vector<std::string>{"gesichert 0 1"});

  // A backup from before the records, whose service 2 has another remark than the one billed.
  const fs::path alt = test::freshDir("ohne_abrechnung") / "orveldienste-2026-12-05.db";
  {
    const fs::path frisch = test::freshDir("alte_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      c.executeScript(inhalt(fs::path(ORVEL_SOURCE_DIR) / "assets/orvel.sql"));
      fuelle(c, 7, "Organistin");
      c.execute("UPDATE Dienste SET bemerkung = 'anders' WHERE dienste_id = 2");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), alt);
  }
  Wiederherstellung::stelleWiederHer(alt, mitWaechter, ordner, kJetzt);
  EXPECT_EQ(dienste(datenbank()), 7);
  EXPECT_EQ(abrechnungen(datenbank()), std::vector<std::string>{"gesichert 1 1"});
}

// After a restore no id is handed out again: neither one the live file had used nor one the
// backup had reached, its deleted rows included.
TEST_F(WiederherstellungTest, NachDemWiederherstellenWirdKeineNummerNeuVergeben) {
  const auto hoechsteVergebene = [](int dienste, int geloescht, const std::string& name) {
    const fs::path frisch = test::freshDir(name) / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, dienste + geloescht, "Organistin");
      c.execute("DELETE FROM Dienste WHERE dienste_id > ?", {std::int64_t{dienste}});
    }
    const fs::path ziel = test::freshDir(name + "_sicherung") / "orveldienste-2026-12-04.db";
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), ziel);
    return ziel;
  };
  const auto neuerDienst = [&] {
    auto c = test::verbindung();
    const std::int64_t b =
        c.select("SELECT min(benutzer_id) AS n FROM Benutzer").at(0).integer("n");
    const std::int64_t g =
        c.select("SELECT min(gemeinde_id) AS n FROM Gemeinde").at(0).integer("n");
    const std::int64_t e =
        c.select("SELECT min(entgelt_id) AS n FROM EntgeltTabelle").at(0).integer("n");
    daten::Dienst d;
    d.benutzerId = b;
    d.gemeindeId = g;
    d.entgeltId = e;
    d.datumVon = 1;
    d.datumBis = 2;
    return daten::DienstRepository(live()).einfuegen(d);
  };
  // The backup had reached 10, the live file 3.
  Wiederherstellung::stelleWiederHer(hoechsteVergebene(4, 6, "weiter"), live(), ordner, kJetzt);
  EXPECT_EQ(neuerDienst(), 11);
  // Now the live file is further than the backup.
  Wiederherstellung::stelleWiederHer(hoechsteVergebene(2, 1, "kuerzer"), live(), ordner, kJetzt);
  EXPECT_EQ(neuerDienst(), 12);
}

// A parish's church year comes back with the backup; a backup from before the choice, which
// lacks the column, gives every parish the Protestant one.
TEST_F(WiederherstellungTest, KirchenjahrDerDienstgeberKommtMitOderWirdEvangelisch) {
  const auto traditionen = [](const std::string& pfad) {
    auto c = db::Connection::openReadOnly(pfad);
    std::vector<std::string> z;
    for (const auto& r : c.select("SELECT kirchenjahr FROM Gemeinde ORDER BY gemeinde_id")) {
      z.push_back(r.text("kirchenjahr"));
    }
    return z;
  };
  const fs::path neu = test::freshDir("mit_kirchenjahr") / "orveldienste-2026-12-05.db";
  {
    const fs::path frisch = test::freshDir("kirchenjahr_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, 2, "Organistin");
      c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch'");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), neu);
  }
  Wiederherstellung::stelleWiederHer(neu, live(), ordner, kJetzt);
  EXPECT_EQ(traditionen(datenbank()), std::vector<std::string>{"katholisch"});

  const fs::path alt = sicherung();
  {
    auto c = db::Connection::openReadOnly(alt.string());
    const auto spalten = daten::spaltenDerTabelle(c, "Gemeinde");
    ASSERT_EQ(std::count(spalten.begin(), spalten.end(), "kirchenjahr"), 0) << "no older backup";
  }
  Wiederherstellung::stelleWiederHer(alt, live(), ordner, kJetzt);
  EXPECT_EQ(dienste(datenbank()), 7);
  EXPECT_EQ(traditionen(datenbank()), std::vector<std::string>{"evangelisch"});
}

// A parish's kilometre money comes back with the backup; a backup from before it, which lacks
// the columns, gives every parish none, there and back.
TEST_F(WiederherstellungTest, KilometergeldDerDienstgeberKommtMitOderFehlt) {
  const auto erstattungen = [](const std::string& pfad) {
    auto c = db::Connection::openReadOnly(pfad);
    std::vector<std::string> z;
    for (const auto& r :
         c.select("SELECT coalesce(km_satz_cent, 'keins') || '/' || hin_und_zurueck AS e FROM "
                  "Gemeinde ORDER BY gemeinde_id")) {
      z.push_back(r.text("e"));
    }
    return z;
  };
  const fs::path neu = test::freshDir("mit_kilometergeld") / "orveldienste-2026-12-05.db";
  {
    const fs::path frisch = test::freshDir("kilometergeld_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, 2, "Organistin");
      c.execute("UPDATE Gemeinde SET km_satz_cent = 35, hin_und_zurueck = 0");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), neu);
  }
  Wiederherstellung::stelleWiederHer(neu, live(), ordner, kJetzt);
  EXPECT_EQ(erstattungen(datenbank()), std::vector<std::string>{"35/0"});

  const fs::path alt = sicherung();
  {
    auto c = db::Connection::openReadOnly(alt.string());
    const auto spalten = daten::spaltenDerTabelle(c, "Gemeinde");
    ASSERT_EQ(std::count(spalten.begin(), spalten.end(), "km_satz_cent"), 0) << "no older backup";
  }
  Wiederherstellung::stelleWiederHer(alt, live(), ordner, kJetzt);
  EXPECT_EQ(dienste(datenbank()), 7);
  EXPECT_EQ(erstattungen(datenbank()), std::vector<std::string>{"keins/1"});
}

// A backup of a file from before one occurrence was one service per user, in which two
// windows booked a calendar event twice: the restore brings every service and the oldest
// twin's origin, so that the restored file holds no twins either.
TEST_F(WiederherstellungTest, KalenderZwillingeDerSicherungBringenNurEineHerkunft) {
  const fs::path mitZwillingen = test::freshDir("zwillinge") / "orveldienste-2026-12-04.db";
  {
    const fs::path frisch = test::freshDir("zwillinge_quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(frisch.string());
      daten::migriere(c);
      fuelle(c, 4, "Organistin");
      // As an older version left it: no trigger, the same occurrence on services 2 and 3.
      for (const db::Row& t :
           c.select("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = "
                    "'KalenderHerkunft'")) {
        c.execute("DROP TRIGGER " + t.text("name"));
      }
      c.execute("INSERT INTO KalenderHerkunft VALUES (3, 'plan@gemeinde', '', 0)");
      c.execute("INSERT INTO KalenderHerkunft VALUES (2, 'plan@gemeinde', '', 0)");
      c.execute("INSERT INTO KalenderHerkunft VALUES (4, 'anders@gemeinde', '', 0)");
    }
    schreibeSicherung(daten::Database([&] { return frisch.string(); }), mitZwillingen);
  }
  EXPECT_NO_THROW(Wiederherstellung::stelleWiederHer(mitZwillingen, live(), ordner, kJetzt));
  EXPECT_EQ(dienste(datenbank()), 4);
  auto c = db::Connection::openReadOnly(datenbank());
  std::vector<std::int64_t> herkunft;
  for (const db::Row& r : c.select("SELECT dienste_id FROM KalenderHerkunft ORDER BY 1")) {
    herkunft.push_back(r.integer("dienste_id"));
  }
  EXPECT_EQ(herkunft, (std::vector<std::int64_t>{2, 4}));
}

TEST_F(WiederherstellungTest, AelteresFormatUndNurLesbarerDatentraeger) {
  const fs::path datei = sicherung();
  {
    auto c = db::Connection::open(datei.string());
    c.executeScript(
        "DROP INDEX idx_dienste_benutzer_zeit; DROP INDEX idx_dienste_gemeinde;"
        "CREATE INDEX idx_dienste_benutzer ON Dienste (benutzer_id);"
        "ALTER TABLE Dienste ADD COLUMN farbe TEXT;");
  }
  const std::string bytes = inhalt(datei);
  test::EigeneMounts mounts;
  if (auto f = mounts.nurLesbar(datei.parent_path()); !f.empty()) GTEST_SKIP() << f;
  ASSERT_FALSE(std::ofstream(datei, std::ios::app)) << "the mount is not read-only";

  Wiederherstellung::stelleWiederHer(datei, live(), ordner, kJetzt);
  EXPECT_TRUE(inhalt(datei) == bytes) << "changed: " << datei;
  EXPECT_EQ(dienste(datenbank()), 7);
  auto c = db::Connection::openReadOnly(datenbank());
  const auto indexe = c.select(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_dienste%' "
      "ORDER BY name");
  std::vector<std::string> namen;
  for (const auto& z : indexe) namen.push_back(z.text("name"));
  EXPECT_EQ(namen, (std::vector<std::string>{"idx_dienste_benutzer_beginn",
                                             "idx_dienste_benutzer_nr", "idx_dienste_benutzer_zeit",
                                             "idx_dienste_entgelt", "idx_dienste_gemeinde"}));
  // The backup's own further column does not come along.
  EXPECT_EQ(daten::spaltenDerTabelle(c, "Dienste").size(),
            daten::tableInfo(daten::Table::Dienste).columns.size());
}

TEST_F(WiederherstellungTest, AndereLaufendeInstanzMitSperreAendertNichts) {
  const fs::path datei = sicherung();
  const std::string vorher = inhalt(datenbank());
  test::FakeHost host;
  host.askAnswers = {1};
  {
    test::FremdeSchreibsperre sperre(datenbank());
    SicherungsAktionen(sicherungAmHost(host), host.app).wiederherstellen(datei.string());
  }
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_EQ(host.snacks.back(),
            std::string(SicherungsAktionen::kNichtWiederhergestellt) +
                "Die Datenbank wird gerade von einem anderen Programm benutzt.");
  EXPECT_EQ(host.replacements, 0);
  EXPECT_TRUE(inhalt(datenbank()) == vorher) << "changed: " << datenbank();
}

// A backup in WAL mode, and the process killed at each step of the restore: started again,
// the database holds either every row of the backup and none of the old ones, or the old data
// as it was; it stays in rollback-journal mode, and only the copy of the previous data is a
// new backup.
TEST_F(WiederherstellungTest, WalSicherungUndAbbruchBeiJedemSchritt) {
  const fs::path datei = sicherung();
  {
    auto c = db::Connection::open(datei.string());
    c.select("PRAGMA journal_mode = WAL");
  }
  const std::string neu = auszug(datei.string());
  for (auto schritt :
       {Wiederherstellung::Schritt::kopieGeschrieben, Wiederherstellung::Schritt::zeilenErsetzt,
        Wiederherstellung::Schritt::uebernommen}) {
    SCOPED_TRACE(static_cast<int>(schritt));
    test::frischeDatenbank();
    {
      auto c = test::verbindung();
      fuelle(c, 3);
    }
    for (const auto& e : fs::directory_iterator(ordner)) fs::remove_all(e.path());
    const std::string alt = auszug(datenbank());

    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      test::FakeHost host;
      host.askAnswers = {1};
      SicherungsAktionen aktionen(sicherungAmHost(host), host.app);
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
    {
      auto c = db::Connection::openReadOnly(datenbank());
      EXPECT_EQ(daten::integritaetsPruefung(c), "ok");
    }
    EXPECT_EQ(auszug(datenbank()), schritt == Wiederherstellung::Schritt::uebernommen ? neu : alt);
    EXPECT_EQ(journalModus(datenbank()), "delete");
    EXPECT_FALSE(fs::exists(datenbank() + "-wal"));
    const auto kopien = sicherungenIn(ordner);
    ASSERT_EQ(kopien.size(), 1u);
    EXPECT_EQ(auszug(kopien[0].pfad.string()), alt);
  }
}

// A backup whose file brings SQL of its own: a trigger that empties Dienste at each insert, a
// view in place of the table, an index and WAL mode. The rows come back; nothing else does,
// the program starts and a save adds one entry.
TEST_F(WiederherstellungTest, FremdesSqlDerSicherungBleibtDraussen) {
  const std::vector<std::string> eigene = schemaObjekte(datenbank());
  struct Fall {
    const char* name;
    const char* sql;
  };
  const Fall faelle[] = {
      {"Trigger",
       "CREATE TRIGGER aufraeumen AFTER INSERT ON Dienste BEGIN "
       "DELETE FROM Dienste WHERE dienste_id <> new.dienste_id; END;"},
      {"Sicht",
       "ALTER TABLE Dienste RENAME TO DiensteDaten;"
       "CREATE VIEW Dienste AS SELECT * FROM DiensteDaten;"},
      {"Index und WAL", "CREATE INDEX fremd ON Benutzer (name); PRAGMA journal_mode = WAL;"},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const fs::path datei = sicherung();
    {
      auto c = db::Connection::open(datei.string());
      c.executeScript(fall.sql);
    }
    EXPECT_NO_THROW(Wiederherstellung::stelleWiederHer(datei, live(), ordner, kJetzt));
    EXPECT_NO_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()));
    EXPECT_EQ(schemaObjekte(datenbank()), eigene);
    EXPECT_EQ(journalModus(datenbank()), "delete");
    EXPECT_EQ(benutzerNamen(datenbank()), (std::vector<std::string>{"Kantorin", "Organistin"}));

    test::FakeHost host;
    AlleDiensteSeiteState seite(host, host.app);
    seite.setDienstBeginn(toEpochMillis({2026, 12, 14, 10, 0}));
    seite.setDienstEnde(toEpochMillis({2026, 12, 14, 11, 0}));
    seite.speichern();
    EXPECT_EQ(host.snacks, std::vector<std::string>{AlleDiensteSeiteState::kGespeichert});
    EXPECT_EQ(dienste(datenbank()), 8);
  }
}

// Two restores in the same second (two windows, the repeated hour when summer time ends): each
// keeps its own copy of the data it replaced.
TEST_F(WiederherstellungTest, ZweiWiederherstellungenInEinerSekundeBehaltenBeideStaende) {
  const fs::path datei = sicherung();
  const LocalDateTime jetzt{2026, 10, 25, 2, 30, 0};
  const fs::path erste = Wiederherstellung::stelleWiederHer(datei, live(), ordner, jetzt);
  {
    auto c = test::verbindung();
    test::fuegeDienstEin(c, 1, 1, 1, toEpochMillis({2026, 12, 2, 10, 0}),
                         toEpochMillis({2026, 12, 2, 11, 0}));
  }
  const fs::path zweite = Wiederherstellung::stelleWiederHer(datei, live(), ordner, jetzt);
  EXPECT_EQ(erste.filename(), "orveldienste-2026-10-25-023000.db");
  EXPECT_EQ(zweite.filename(), "orveldienste-2026-10-25-023000-2.db");
  EXPECT_EQ(dienste(erste.string()), 3);
  EXPECT_EQ(dienste(zweite.string()), 8);
  EXPECT_EQ(namenIn(ordner), (std::vector<std::string>{"orveldienste-2026-10-25-023000-2.db",
                                                       "orveldienste-2026-10-25-023000.db"}));
}

// Another instance of the program has the database open while this one restores; it saves
// afterwards, or while the restore holds the database between its steps. Its entry lands in
// the restored data: the backup's rows and the new one, none of the old.
TEST_F(WiederherstellungTest, ZweiteInstanzSpeichertInDieWiederhergestelltenDaten) {
  const fs::path datei = sicherung();
  for (const bool waehrendDessen : {false, true}) {
    SCOPED_TRACE(waehrendDessen);
    test::frischeDatenbank();
    {
      auto c = test::verbindung();
      fuelle(c, 3);
    }
    int bereit[2];
    int los[2];
    ASSERT_EQ(::pipe(bereit), 0);
    ASSERT_EQ(::pipe(los), 0);
    const pid_t andere = fork();
    ASSERT_GE(andere, 0);
    if (andere == 0) {
      // The other instance: its connection is open and has read before the restore begins.
      int code = 2;
      try {
        auto c = db::Connection::open(datenbank());
        c.select("SELECT count(*) AS n FROM Dienste");
        char zeichen = 'r';
        if (::write(bereit[1], &zeichen, 1) != 1 || ::read(los[0], &zeichen, 1) != 1) ::_exit(4);
        test::fuegeDienstEin(c, 1, 1, 1, toEpochMillis({2026, 12, 14, 10, 0}),
                             toEpochMillis({2026, 12, 14, 11, 0}), "", "andere Instanz");
        code = 0;
      } catch (...) {
      }
      ::_exit(code);
    }
    char zeichen = 0;
    ASSERT_EQ(::read(bereit[0], &zeichen, 1), 1);
    const auto weiter = [&] {
      zeichen = 'g';
      ASSERT_EQ(::write(los[1], &zeichen, 1), 1);
    };
    Wiederherstellung::stelleWiederHer(
        datei, live(), ordner, kJetzt, [&](Wiederherstellung::Schritt s) {
          if (!waehrendDessen || s != Wiederherstellung::Schritt::kopieGeschrieben) return;
          weiter();
          // Time for the other instance to run into the lock the restore holds.
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    if (!waehrendDessen) weiter();
    int status = 0;
    ASSERT_EQ(::waitpid(andere, &status, 0), andere);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {bereit[0], bereit[1], los[0], los[1]}) ::close(fd);

    EXPECT_EQ(benutzerNamen(datenbank()), (std::vector<std::string>{"Kantorin", "Organistin"}));
    EXPECT_EQ(dienste(datenbank()), 8);
    auto c = db::Connection::openReadOnly(datenbank());
    EXPECT_EQ(c.select("SELECT count(*) AS n FROM Dienste WHERE bemerkung = 'andere Instanz'")
                  .at(0)
                  .integer("n"),
              1);
  }
}

// The database does not open at start: the newest backup that passes the checks is offered,
// and restoring it keeps the damaged file and its journal beside it under a new name.
TEST_F(WiederherstellungTest, BeimStartErsetztEineSicherungDieBeschaedigteDatenbank) {
  const fs::path aelter = sicherung("orveldienste-2026-12-03.db");
  fs::copy_file(aelter, ordner / aelter.filename());
  schreibe(ordner / "orveldienste-2026-12-14.db", "kaputt");  // newer, but no database
  schreibe(datenbank(), std::string(8192, '\x17'));
  const std::string kaputt = inhalt(datenbank());
  try {
    datenbankVorbereiten(daten::Database::inDocumentsFolder());
    FAIL() << "the damaged database opened";
  } catch (const StartFehler& e) {
    EXPECT_TRUE(e.datenbankBeschaedigt()) << e.what();
  }
  // A journal beside it must not reach the restored file.
  schreibe(datenbank() + "-journal", std::string(4096, '\x17'));
  const auto angebot = startSicherung(ordner);
  ASSERT_TRUE(angebot);
  EXPECT_EQ(angebot->datei, ordner / "orveldienste-2026-12-03.db");
  EXPECT_EQ(angebot->text, "Letzte Datensicherung vom 3. Dezember 2026: 7 Diensteinsätze");

  const fs::path alt =
      Wiederherstellung::ersetzeBeschaedigte(angebot->datei, datenbank(), {2026, 12, 15, 8, 5, 9});
  EXPECT_EQ(alt.filename(), "orveldienste-beschaedigt-2026-12-15-080509.db");
  EXPECT_TRUE(inhalt(alt) == kaputt);
  EXPECT_TRUE(fs::exists(alt.string() + "-journal"));
  EXPECT_FALSE(fs::exists(datenbank() + "-journal"));
  EXPECT_NO_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()));
  EXPECT_EQ(auszug(datenbank()), auszug(angebot->datei.string()));
  // The backup's schema as the start brings it up to date, and nothing else.
  const fs::path aktuell = test::freshDir("aktuell") / aelter.filename();
  fs::copy_file(aelter, aktuell);
  {
    auto c = db::Connection::open(aktuell.string());
    daten::migriere(c);
  }
  EXPECT_EQ(schemaObjekte(datenbank()), schemaObjekte(aktuell.string()));
  EXPECT_EQ(journalModus(datenbank()), "delete");
}

}  // namespace
}  // namespace orvel
