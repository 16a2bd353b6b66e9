// Two computers with one set of data: two program states in one process, each with its own
// home and its own exchange folder; what a sync engine does is copying each computer's files
// into the other's folder (tragen), so that "apart" is simply not copying.

#include "abgleich/abgleich.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "abgleich/abgleich_datei.h"
#include "daten/abgleich_repository.h"
#include "daten/abrechnung_repository.h"
#include "daten/benutzer_repository.h"
#include "daten/deleted_rows.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/freibetrag_repository.h"
#include "daten/gemeinde_repository.h"
#include "daten/kalender_repository.h"
#include "daten/migrationen.h"
#include "daten/tables.h"
#include "daten/write_transaction.h"
#include "fake_host.h"
#include "screens/abgleich_abschnitt_state.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/wiederherstellung.h"
#include "test_home.h"
#include "test_kontext.h"
#include "util/zeit.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMinute = 60'000;
const std::int64_t kBeginn = toEpochMillis({2026, 11, 1, 9, 0});

// Copies every computer's files the other folder lacks, and a file changed since (the read
// positions) where it is newer, as a sync engine would.
void tragen(const fs::path& von, const fs::path& nach) {
  const auto inhalt = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& rechner : fs::directory_iterator(von)) {
    if (!rechner.is_directory()) continue;
    fs::create_directories(nach / rechner.path().filename());
    for (const auto& datei : fs::directory_iterator(rechner.path())) {
      const fs::path ziel = nach / rechner.path().filename() / datei.path().filename();
      if (!fs::exists(ziel) || (inhalt(ziel) != inhalt(datei.path()) &&
                                fs::last_write_time(datei.path()) > fs::last_write_time(ziel))) {
        fs::copy_file(datei.path(), ziel, fs::copy_options::overwrite_existing);
      }
    }
  }
}

// What the sync engine does with a file its writer removed.
void entferneWasFehlt(const fs::path& von, const fs::path& nach) {
  for (const auto& datei : fs::directory_iterator(nach)) {
    if (!fs::exists(von / datei.path().filename())) fs::remove(datei.path());
  }
}

// A hook that fails inside the write when armed: the program ended in the middle of it.
class AbbruchHook : public daten::WriteHook {
 public:
  bool scharf = false;
  void imSchreiben(daten::WriteTransaction&, const daten::Change&) override {
    if (scharf) throw std::runtime_error("abgebrochen");
  }
  void nachCommit(daten::Database&, const daten::Change&) override {}
  void nachholen(daten::Database&) override {}
};

struct Rechner {
  explicit Rechner(const std::string& name)
      : app(test::frischerKontext(name)), ordner(test::freshDir(name + "-abgleich")) {
    abbruch = std::make_shared<AbbruchHook>();
    app->database().addWriteHook(abbruch);
  }
  void verbinden() { ASSERT_EQ(app->setzeAbgleichOrdner(ordner.string()), std::nullopt); }
  int abgleichen() { return app->abgleich().abgleichen(app->database()); }

  daten::Database& db() { return app->database(); }
  db::Connection c() { return app->database().open(); }
  std::int64_t nr(const std::string& tabelle, const std::string& spalte, const std::string& wert) {
    auto v = c();
    const auto id = daten::tableInfo(*daten::tableNamed(tabelle)).idColumn;
    const auto z = v.select(
        std::string("SELECT ") + id + " AS nr FROM " + tabelle + " WHERE " + spalte + " = ?",
        {wert});
    return z.empty() ? 0 : z.at(0).integer("nr");
  }
  std::int64_t anzahl(const std::string& tabelle) {
    auto v = c();
    return v.select("SELECT count(*) AS n FROM " + tabelle).at(0).integer("n");
  }
  std::vector<daten::AbgleichRepository::Konflikt> konflikte() {
    auto v = c();
    return daten::AbgleichRepository(v).offeneKonflikte();
  }
  std::int64_t gelesen(const std::string& rechner) {
    auto v = c();
    return daten::AbgleichRepository(v).gelesenBis(rechner);
  }
  std::string id() { return app->abgleich().rechner(db()); }
  bool hinweisMit(const std::string& teil) {
    for (const auto& h : app->abgleich().hinweise()) {
      if (h.find(teil) != std::string::npos) return true;
    }
    return false;
  }

  // The data as every computer must hold it: each row of every table by its identity,
  // references too (a learned word's by its kind), the local numbers left out.
  std::vector<std::string> abbild() {
    auto v = c();
    std::map<std::string, std::string> nummern;  // number column -> its table
    for (const daten::TableInfo& info : daten::allTables()) nummern[info.idColumn] = info.name;
    std::vector<std::string> zeilen;
    for (daten::Table table : daten::kJedeTabelle) {
      const std::string name = daten::tableName(table);
      std::string spalten;
      for (const auto& s : v.select("SELECT name, pk, type FROM pragma_table_info(?)", {name})) {
        const std::string spalte = s.text("name");
        if (s.integer("pk") == 1 && s.text("type") == "INTEGER" &&
            (nummern.count(spalte) == 0 || nummern[spalte] == name || spalte == "regel_id")) {
          continue;
        }
        std::string ausdruck = "quote(t." + spalte + ")";
        if (nummern.count(spalte) != 0 && nummern[spalte] != name) {
          ausdruck = "(SELECT uuid FROM " + nummern[spalte] + " z WHERE z." + spalte + " = t." +
                     spalte + ")";
        }
        if (name == "KalenderRegel" && spalte == "ziel_id") {
          ausdruck =
              "(CASE t.art WHEN 'gemeinde' THEN (SELECT uuid FROM Gemeinde z WHERE z.gemeinde_id "
              "= t.ziel_id) ELSE (SELECT uuid FROM EntgeltTabelle z WHERE z.entgelt_id = "
              "t.ziel_id) END)";
        }
        spalten += (spalten.empty() ? "" : " || '|' || ") + ausdruck;
      }
      for (const auto& z :
           v.select("SELECT '" + name + ":' || " + spalten + " AS zeile FROM " + name + " t")) {
        zeilen.push_back(z.text("zeile"));
      }
    }
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
  }
  std::vector<std::string> abbildVon(const std::string& tabelle) {
    std::vector<std::string> nur;
    for (const std::string& z : abbild()) {
      if (z.starts_with(tabelle + ":")) nur.push_back(z);
    }
    return nur;
  }

  std::int64_t dienst(const std::string& bemerkung, std::int64_t beginn) {
    daten::Dienst d;
    d.benutzerId = nr("Benutzer", "name", "Kantorin");
    d.gemeindeId = nr("Gemeinde", "name", "St. Marien");
    d.entgeltId = nr("EntgeltTabelle", "artDesDienstes", "Gottesdienst");
    d.datumVon = beginn;
    d.datumBis = beginn + 60 * kMinute;
    d.stundenGenau = 60 * kMinute;
    d.km = "";
    d.bemerkung = bemerkung;
    return daten::DienstRepository(db()).einfuegen(d);
  }
  void aendere(const std::string& bemerkung, const std::function<void(daten::Dienst&)>& wie) {
    daten::WriteTransaction t(db());
    auto d = daten::DienstRepository::lies(t.connection(), nr("Dienste", "bemerkung", bemerkung));
    ASSERT_TRUE(d.has_value()) << bemerkung;
    wie(*d);
    daten::DienstRepository::aendern(t, *d);
    t.commit();
  }
  void loesche(const std::string& bemerkung) {
    daten::DienstRepository(db()).loeschen(nr("Dienste", "bemerkung", bemerkung));
  }

  std::unique_ptr<AppZustand> app;
  fs::path ordner;
  std::shared_ptr<AbbruchHook> abbruch;
};

void stammdaten(Rechner& r) {
  daten::Benutzer b;
  b.name = "Kantorin";
  b.benutzerDefault = 1;
  daten::BenutzerRepository(r.db()).einfuegen(b);
  daten::Gemeinde g;
  g.name = "St. Marien";
  g.gemeindedefault = 0;
  daten::GemeindeRepository(r.db()).einfuegen(g);
  daten::Entgelt e;
  e.artDesDienstes = "Gottesdienst";
  e.stundenFaktor = 1.0;
  e.entgeltDefault = 0;
  daten::EntgeltRepository(r.db()).einfuegen(e);
}

class AbgleichTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.app->uhr().stelle(kBeginn);
    b.app->uhr().stelle(kBeginn);
    stammdaten(a);
    a.dienst("Erster Advent", kBeginn);
    a.dienst("Zweiter Advent", kBeginn + 7 * 24 * 60 * kMinute);
    a.verbinden();
    b.verbinden();
    beideTragen();
  }
  void beideTragen() {
    tragen(a.ordner, b.ordner);
    tragen(b.ordner, a.ordner);
    b.abgleichen();
    a.abgleichen();
  }

  Rechner a{"rechner-a"};
  Rechner b{"rechner-b"};
};

// The second computer, empty, takes the first one's data, and both hold the same from then on.
TEST_F(AbgleichTest, LeererRechnerUebernimmtAlles) {
  EXPECT_EQ(b.anzahl("Dienste"), 2);
  EXPECT_EQ(b.anzahl("Benutzer"), 1);
  EXPECT_EQ(b.abbild(), a.abbild());
  // Nothing came back to the first one twice.
  EXPECT_EQ(a.anzahl("Dienste"), 2);
}

// Apart for a while, each with saves, edits and deletes: afterwards both hold the same, every
// service exactly once, and neither changed a file of the other.
TEST_F(AbgleichTest, GetrenntGeaendertDannGleich) {
  const auto eigene = [](const fs::path& ordner, const std::string& rechner) {
    std::map<std::string, std::string> dateien;
    for (const auto& d : fs::directory_iterator(ordner / rechner)) {
      std::ifstream in(d.path(), std::ios::binary);
      dateien[d.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return dateien;
  };
  const auto vorherA = eigene(a.ordner, a.id());
  for (int i = 0; i < 5; ++i) a.dienst("A" + std::to_string(i), kBeginn + (i + 20) * kMinute * 90);
  a.aendere("Erster Advent", [](daten::Dienst& d) { d.km = "12"; });
  b.app->uhr().vorstellen(kMinute);
  for (int i = 0; i < 4; ++i) b.dienst("B" + std::to_string(i), kBeginn + (i + 40) * kMinute * 90);
  b.aendere("Zweiter Advent", [](daten::Dienst& d) { d.bemerkung = "Zweiter Advent, mit Chor"; });
  b.loesche("B3");
  beideTragen();
  EXPECT_EQ(a.anzahl("Dienste"), 2 + 5 + 3);
  EXPECT_EQ(a.abbild(), b.abbild());
  EXPECT_EQ(a.nr("Dienste", "bemerkung", "B3"), 0);
  EXPECT_NE(a.nr("Dienste", "bemerkung", "Zweiter Advent, mit Chor"), 0);
  EXPECT_TRUE(a.konflikte().empty());
  // A's files as A wrote them, in both folders.
  for (const auto& [name, inhalt] : vorherA) {
    EXPECT_EQ(eigene(a.ordner, a.id()).at(name), inhalt);
    EXPECT_EQ(eigene(b.ordner, a.id()).at(name), inhalt);
  }
}

// The same service changed on both: the later change wins field by field, the field only one
// side changed comes from that side, and both keep the losing version as a conflict.
TEST_F(AbgleichTest, KonfliktFeldFuerFeld) {
  a.aendere("Erster Advent", [](daten::Dienst& d) {
    d.km = "7";
    d.stundenGenau = 90 * kMinute;
  });
  b.app->uhr().vorstellen(5 * kMinute);
  b.aendere("Erster Advent", [](daten::Dienst& d) { d.stundenGenau = 120 * kMinute; });
  beideTragen();
  EXPECT_EQ(a.abbild(), b.abbild());
  auto c = b.c();
  const auto z = c.select("SELECT km, stundenGenau FROM Dienste WHERE bemerkung = 'Erster Advent'");
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z.at(0).text("km"), "7");
  EXPECT_EQ(z.at(0).integer("stundenGenau"), 120 * kMinute);
  for (Rechner* r : {&a, &b}) {
    const auto k = r->konflikte();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].tabelle, "Dienste");
    const std::set<std::string> beide = {k[0].hier.at("stundenGenau"),
                                         k[0].dort.at("stundenGenau")};
    EXPECT_EQ(beide, (std::set<std::string>{"i" + std::to_string(90 * kMinute),
                                            "i" + std::to_string(120 * kMinute)}));
  }
}

// The settings page lists the conflict with both versions; keeping the losing one makes it
// the row here and, carried, on the other computer too.
TEST_F(AbgleichTest, KonfliktListeBehaeltDieGewaehlteFassung) {
  a.aendere("Erster Advent", [](daten::Dienst& d) { d.stundenGenau = 90 * kMinute; });
  b.app->uhr().vorstellen(5 * kMinute);
  b.aendere("Erster Advent", [](daten::Dienst& d) { d.stundenGenau = 120 * kMinute; });
  beideTragen();
  test::FakeHost host;
  AbgleichAbschnittState liste(host, *a.app);
  ASSERT_EQ(liste.konflikte().size(), 1u);
  const KonfliktZeile& k = liste.konflikte()[0];
  EXPECT_EQ(k.titel.rfind("Dienst vom ", 0), 0u) << k.titel;
  ASSERT_EQ(k.felder.size(), 1u);
  EXPECT_EQ(k.felder[0].feld, "Dauer");
  EXPECT_EQ(k.felder[0].hier, "90 Min.");
  EXPECT_EQ(k.felder[0].dort, "120 Min.");
  a.app->uhr().vorstellen(kMinute);
  liste.behalten(0, true);
  EXPECT_TRUE(liste.konflikte().empty());
  beideTragen();
  for (Rechner* r : {&a, &b}) {
    auto c = r->c();
    EXPECT_EQ(c.select("SELECT stundenGenau FROM Dienste WHERE bemerkung = 'Erster Advent'")
                  .at(0)
                  .integer("stundenGenau"),
              90 * kMinute);
  }
  EXPECT_EQ(a.abbild(), b.abbild());
}

// A delete on one side against an edit on the other keeps the edit on both, and says so.
TEST_F(AbgleichTest, LoeschenGegenBearbeitenBehaeltDieBearbeitung) {
  a.loesche("Zweiter Advent");
  b.aendere("Zweiter Advent", [](daten::Dienst& d) { d.km = "30"; });
  beideTragen();
  EXPECT_EQ(a.anzahl("Dienste"), 2);
  EXPECT_EQ(a.abbild(), b.abbild());
  auto c = a.c();
  EXPECT_EQ(c.select("SELECT km FROM Dienste WHERE bemerkung = 'Zweiter Advent'").at(0).text("km"),
            "30");
  EXPECT_FALSE(a.konflikte().empty());
  EXPECT_FALSE(b.konflikte().empty());
}

// A computer whose clock runs an hour behind: its change made after it took the other's is
// still the later one, on both.
TEST_F(AbgleichTest, UhrEineStundeZurueck) {
  b.app->uhr().stelle(kBeginn - 60 * kMinute);
  a.app->uhr().vorstellen(kMinute);
  a.aendere("Erster Advent", [](daten::Dienst& d) { d.km = "von A"; });
  beideTragen();
  b.app->uhr().vorstellen(kMinute);
  b.aendere("Erster Advent", [](daten::Dienst& d) { d.km = "von B, danach"; });
  beideTragen();
  for (Rechner* r : {&a, &b}) {
    auto c = r->c();
    EXPECT_EQ(c.select("SELECT km FROM Dienste WHERE bemerkung = 'Erster Advent'").at(0).text("km"),
              "von B, danach");
    EXPECT_TRUE(r->konflikte().empty());
  }
}

// A third computer, new and empty, takes everything and removes nothing on the others.
TEST_F(AbgleichTest, NeuerLeererRechnerLoeschtNichts) {
  b.dienst("Von B", kBeginn + 100 * kMinute);
  beideTragen();
  const auto vorher = a.abbild();
  Rechner neu("rechner-neu");
  neu.verbinden();
  tragen(a.ordner, neu.ordner);
  neu.abgleichen();
  tragen(neu.ordner, a.ordner);
  tragen(neu.ordner, b.ordner);
  beideTragen();
  EXPECT_EQ(neu.abbild(), vorher);
  EXPECT_EQ(a.abbild(), vorher);
  EXPECT_EQ(b.abbild(), vorher);
}

// A file that went wrong is never taken in part. Each case puts one file of another computer
// into B's folder and says what B must make of it.
TEST_F(AbgleichTest, FremdeDateiWirdGeprueft) {
  const std::string fremd = "3f0e9b8c-0000-4000-8000-000000000001";
  const auto gemeinde = [](const std::string& uuid, const std::string& name) {
    const std::string uhr = "0199999999990000-x";
    return abgleich::Zeile{"Gemeinde", uuid, false, uhr, "", {{"name", uhr, "", "t" + name}}};
  };
  const auto datei = [&](int schema, std::vector<abgleich::Zeile> zeilen) {
    abgleich::Datei kopf{fremd, "Fremd", 1, schema, false, {}};
    return abgleich::dateiText(kopf, abgleich::zeilenText(zeilen));
  };
  const std::string gut = datei(daten::aktuelleSchemaVersion(), {gemeinde("g-1", "Dom")});
  const abgleich::Zeile verweisInsLeere{
      "Dienste", "d-1",
      false,     "0199999999990000-x",
      "",        {{"benutzer_id", "0199999999990000-x", "", "@gibt-es-nicht"}}};
  struct Fall {
    const char* was;
    std::string inhalt;
    const char* hinweis;
  };
  const std::vector<Fall> faelle = {
      {"neuere Version", datei(daten::aktuelleSchemaVersion() + 1, {gemeinde("g-1", "Dom")}),
       "neuere Version"},
      {"abgeschnitten", gut.substr(0, gut.size() - 20), "unvollständig oder beschädigt"},
      {"verfälscht",
       [&] {
         std::string s = gut;
         s.replace(s.find("Dom"), 3, "Xom");
         return s;
       }(),
       "unvollständig oder beschädigt"},
      {"Verweis ins Leere",
       datei(daten::aktuelleSchemaVersion(), {gemeinde("g-2", "Neu"), verweisInsLeere}),
       "zurückgestellt"},
      {"falscher Typ",
       datei(daten::aktuelleSchemaVersion(),
             {abgleich::Zeile{"Gemeinde",
                              "g-3",
                              false,
                              "0199999999990000-x",
                              "",
                              {{"taetigseit", "0199999999990000-x", "", "tkeine Zahl"}}}}),
       "zurückgestellt"},
      {"unbekannte Spalte",
       datei(daten::aktuelleSchemaVersion(),
             {abgleich::Zeile{"Gemeinde",
                              "g-4",
                              false,
                              "0199999999990000-x",
                              "",
                              {{"geheim", "0199999999990000-x", "", "t1"}}}}),
       "zurückgestellt"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    fs::remove_all(b.ordner / fremd);
    fs::create_directories(b.ordner / fremd);
    std::ofstream(b.ordner / fremd / abgleich::dateiName(1), std::ios::binary) << fall.inhalt;
    const auto vorher = b.abbild();
    EXPECT_EQ(b.abgleichen(), 0);
    EXPECT_EQ(b.abbild(), vorher);
    EXPECT_EQ(b.gelesen(fremd), 0);
    EXPECT_TRUE(b.hinweisMit(fall.hinweis));
    // The same file once it is whole and sound is taken, once.
    std::ofstream(b.ordner / fremd / abgleich::dateiName(1), std::ios::binary) << gut;
    if (std::string(fall.was) == "neuere Version") continue;
    EXPECT_EQ(b.abgleichen(), 1);
    EXPECT_EQ(b.abgleichen(), 0);
    EXPECT_EQ(b.gelesen(fremd), 1);
    EXPECT_EQ(b.nr("Gemeinde", "name", "Dom") != 0, true);
    EXPECT_FALSE(b.hinweisMit(fall.hinweis));
    auto c = b.c();
    c.execute("DELETE FROM AbgleichGelesen WHERE rechner = ?", {fremd});
  }
}

// A later number waits for the one before it; a conflict copy of the sync engine is reported
// and never read; the engine's own files are passed by.
TEST_F(AbgleichTest, LueckeWartetUndKonfliktkopieWirdNurGemeldet) {
  a.dienst("Dritter Advent", kBeginn + 14 * 24 * 60 * kMinute);
  a.dienst("Vierter Advent", kBeginn + 21 * 24 * 60 * kMinute);
  const fs::path ihre = a.ordner / a.id();
  std::vector<fs::path> dateien;
  for (const auto& d : fs::directory_iterator(ihre)) dateien.push_back(d.path());
  std::sort(dateien.begin(), dateien.end());
  ASSERT_GE(dateien.size(), 3u);
  const fs::path letzte = dateien.back();
  const fs::path vorletzte = dateien[dateien.size() - 2];
  const fs::path ziel = b.ordner / a.id();
  fs::copy_file(letzte, ziel / letzte.filename());
  fs::copy_file(vorletzte, ziel / (vorletzte.stem().string() +
                                   ".sync-conflict-20261101-090000-ABCDEFG.orvel"));
  fs::create_directories(b.ordner / ".stfolder");
  std::ofstream(b.ordner / ".stignore") << "";
  std::ofstream(ziel / ".syncthing.0000000009.orvel.tmp") << "halb";
  EXPECT_EQ(b.abgleichen(), 0);
  EXPECT_EQ(b.nr("Dienste", "bemerkung", "Vierter Advent"), 0);
  EXPECT_TRUE(b.hinweisMit("Konfliktkopie"));
  fs::copy_file(vorletzte, ziel / vorletzte.filename());
  EXPECT_EQ(b.abgleichen(), 2);
  EXPECT_NE(b.nr("Dienste", "bemerkung", "Vierter Advent"), 0);
  EXPECT_EQ(b.abbild(), a.abbild());
}

// The program ends in the middle of taking a file: nothing of it is there, the position is
// where it was, and the next run takes it once.
TEST_F(AbgleichTest, AbbruchMittenImUebernehmen) {
  for (int i = 0; i < 3; ++i) a.dienst("Serie " + std::to_string(i), kBeginn + i * 90 * kMinute);
  tragen(a.ordner, b.ordner);
  const auto vorher = b.abbild();
  const std::int64_t position = b.gelesen(a.id());
  b.abbruch->scharf = true;
  EXPECT_EQ(b.abgleichen(), 0);
  EXPECT_EQ(b.abbild(), vorher);
  EXPECT_EQ(b.gelesen(a.id()), position);
  b.abbruch->scharf = false;
  EXPECT_EQ(b.abgleichen(), 3);
  EXPECT_EQ(b.abgleichen(), 0);
  EXPECT_EQ(b.abbild(), a.abbild());
}

// Taken changes reach the open screens through the one announcement of every write.
TEST_F(AbgleichTest, UebernommenesWirdAngekuendigt) {
  std::vector<daten::Change> gehoert;
  auto abo = b.db().changes().subscribe([&](const daten::Change& c) { gehoert.push_back(c); });
  a.dienst("Christvesper", kBeginn + 30 * 24 * 60 * kMinute);
  tragen(a.ordner, b.ordner);
  ASSERT_EQ(b.abgleichen(), 1);
  ASSERT_EQ(gehoert.size(), 1u);
  EXPECT_EQ(gehoert[0].ids(daten::Table::Dienste, daten::ChangeKind::insert),
            std::vector<std::int64_t>{b.nr("Dienste", "bemerkung", "Christvesper")});
}

// Every way a change is written reaches the other computer, in every table: series, undo,
// master data deleted with its services and brought back, the rate history, the allowance,
// the calendar import's origins and learned words. And no conflict comes of it.
TEST_F(AbgleichTest, JederSchreibwegKommtAn) {
  daten::DienstRepository dienste(a.db());
  const auto dienst = [&](const std::string& bemerkung, std::int64_t beginn) {
    daten::Dienst d;
    d.benutzerId = a.nr("Benutzer", "name", "Kantorin");
    d.gemeindeId = a.nr("Gemeinde", "name", "St. Marien");
    d.entgeltId = a.nr("EntgeltTabelle", "artDesDienstes", "Gottesdienst");
    d.datumVon = beginn;
    d.datumBis = beginn + 30 * kMinute;
    d.bemerkung = bemerkung;
    return d;
  };
  std::optional<daten::DeletedRows> geloescht;
  const std::vector<std::pair<const char*, std::function<void()>>> faelle = {
      {"Serie",
       [&] {
         dienste.alleEinfuegen({dienst("Serie 1", kBeginn + 1000 * kMinute),
                                dienst("Serie 2", kBeginn + 2000 * kMinute)});
       }},
      {"Löschen", [&] { geloescht = dienste.loeschen(a.nr("Dienste", "bemerkung", "Serie 1")); }},
      {"Rückgängig", [&] { daten::restore(a.db(), *geloescht); }},
      {"Dienstgeber mit Diensten gelöscht",
       [&] {
         geloescht = daten::GemeindeRepository(a.db()).loeschenMitDiensten(
             a.nr("Gemeinde", "name", "St. Marien"));
       }},
      {"und zurück", [&] { daten::restore(a.db(), *geloescht); }},
      {"Stundensatz ab einem Tag",
       [&] {
         daten::BenutzerRepository benutzer(a.db());
         daten::Benutzer k = *benutzer.mitNr(a.nr("Benutzer", "name", "Kantorin"));
         k.stundenSatz = 24.5;
         benutzer.aendern(k, 20261201);
       }},
      {"Freibetrag",
       [&] {
         daten::FreibetragRepository freibetrag(a.db());
         freibetrag.setzeAufteilung(a.nr("Benutzer", "name", "Kantorin"), 2026,
                                    {{a.nr("Gemeinde", "name", "St. Marien"), 84000}});
         freibetrag.schwellenGemeldet(a.nr("Benutzer", "name", "Kantorin"), {{2026, {90}}});
       }},
      {"Kalender",
       [&] {
         daten::KalenderRepository kalender(a.db());
         kalender.uebernehmen({dienst("Aus dem Kalender", kBeginn + 3000 * kMinute)},
                              {{0, "termin@gemeinde", "", kBeginn + 3000 * kMinute}}, {});
         kalender.regelMerken(
             {daten::KalenderRegel::kGemeinde, "marien", a.nr("Gemeinde", "name", "St. Marien")});
       }},
  };
  for (const auto& [was, schreiben] : faelle) {
    SCOPED_TRACE(was);
    a.app->uhr().vorstellen(kMinute);
    schreiben();
    beideTragen();
    EXPECT_EQ(b.abbild(), a.abbild());
  }
  for (const char* tabelle : {"StundenSaetze", "FreibetragAufteilung", "FreibetragHinweise",
                              "KalenderHerkunft", "KalenderRegel"}) {
    EXPECT_FALSE(b.abbildVon(tabelle).empty()) << tabelle;
  }
  EXPECT_TRUE(a.konflikte().empty());
  EXPECT_TRUE(b.konflikte().empty());
}

// Rules that span rows after a merge: the same word learned for different employers on both,
// and the same calendar occurrence taken over on both, each keep the later one on both.
TEST_F(AbgleichTest, EinWortUndEineHerkunftJeTermin) {
  daten::Gemeinde dom;
  dom.name = "Dom";
  dom.gemeindedefault = 0;
  daten::GemeindeRepository(a.db()).einfuegen(dom);
  beideTragen();
  const std::int64_t termin = kBeginn + 4000 * kMinute;
  const auto uebernehmen = [&](Rechner& r, const std::string& gemeinde) {
    daten::Dienst d;
    d.benutzerId = r.nr("Benutzer", "name", "Kantorin");
    d.gemeindeId = r.nr("Gemeinde", "name", gemeinde);
    d.entgeltId = r.nr("EntgeltTabelle", "artDesDienstes", "Gottesdienst");
    d.datumVon = termin;
    d.datumBis = termin + 60 * kMinute;
    d.bemerkung = "Kalender " + gemeinde;
    daten::KalenderRepository kalender(r.db());
    kalender.uebernehmen({d}, {{0, "advent@gemeinde", "", termin}}, {});
    kalender.regelMerken(
        {daten::KalenderRegel::kGemeinde, "advent", r.nr("Gemeinde", "name", gemeinde)});
  };
  uebernehmen(a, "St. Marien");
  b.app->uhr().vorstellen(3 * kMinute);
  uebernehmen(b, "Dom");
  beideTragen();
  EXPECT_EQ(a.abbild(), b.abbild());
  for (Rechner* r : {&a, &b}) {
    auto c = r->c();
    const auto regeln = c.select("SELECT ziel_id FROM KalenderRegel WHERE wort = 'advent'");
    ASSERT_EQ(regeln.size(), 1u);
    EXPECT_EQ(regeln.at(0).integer("ziel_id"), r->nr("Gemeinde", "name", "Dom"));
    const auto herkunft = c.select(
        "SELECT d.bemerkung FROM KalenderHerkunft h JOIN Dienste d ON d.dienste_id = h.dienste_id "
        "WHERE h.uid = 'advent@gemeinde'");
    ASSERT_EQ(herkunft.size(), 1u);
    EXPECT_EQ(herkunft.at(0).text("bemerkung"), "Kalender Dom");
    // Both services stay: nothing typed is lost, the earlier one only loses its origin.
    EXPECT_NE(r->nr("Dienste", "bemerkung", "Kalender St. Marien"), 0);
  }
}

// The database file copied to a second computer carries the first one's name: the copy's
// files never overwrite the other's, it goes on under a name of its own, and both end with
// the same data, every service once.
TEST_F(AbgleichTest, KopierteDatenbankBekommtEinenEigenenNamen) {
  Rechner kopie("rechner-kopie");
  fs::copy_file(a.db().path(), kopie.db().path(), fs::copy_options::overwrite_existing);
  kopie.app->uhr().stelle(kBeginn);
  ASSERT_EQ(kopie.app->setzeAbgleichOrdner(a.ordner.string()), std::nullopt);
  a.dienst("Von A", kBeginn + 500 * kMinute);
  std::map<std::string, std::string> vorher;
  for (const auto& d : fs::directory_iterator(a.ordner / a.id())) {
    std::ifstream in(d.path(), std::ios::binary);
    vorher[d.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  kopie.dienst("Von der Kopie", kBeginn + 600 * kMinute);
  EXPECT_NE(kopie.id(), a.id());
  EXPECT_TRUE(kopie.hinweisMit("Datenbank wurde wohl kopiert"));
  for (const auto& [name, inhalt] : vorher) {
    std::ifstream in(a.ordner / a.id() / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), inhalt) << name;
  }
  a.abgleichen();
  kopie.abgleichen();
  EXPECT_EQ(a.abbild(), kopie.abbild());
  EXPECT_NE(a.nr("Dienste", "bemerkung", "Von der Kopie"), 0);
  EXPECT_NE(kopie.nr("Dienste", "bemerkung", "Von A"), 0);
  EXPECT_EQ(a.anzahl("Dienste"), 4);
}

// More than 20 services deleted at once on the other computer: asked first, the later files
// of that computer wait meanwhile. Kept, they stay here as conflicts; deleted, they go.
TEST_F(AbgleichTest, VieleGeloeschteDiensteFragenErst) {
  int runde = 0;
  for (bool loeschen : {false, true}) {
    SCOPED_TRACE(loeschen ? "löschen" : "behalten");
    std::vector<daten::Dienst> viele;
    for (int i = 0; i < 25; ++i) {
      daten::Dienst d;
      d.benutzerId = a.nr("Benutzer", "name", "Kantorin");
      d.gemeindeId = a.nr("Gemeinde", "name", "St. Marien");
      d.entgeltId = a.nr("EntgeltTabelle", "artDesDienstes", "Gottesdienst");
      d.datumVon = kBeginn + (100 + i + 50 * runde) * 60 * kMinute;
      d.bemerkung = "Probe " + std::to_string(runde) + "/" + std::to_string(i);
      viele.push_back(d);
    }
    ++runde;
    const auto nummern = daten::DienstRepository(a.db()).alleEinfuegen(viele);
    beideTragen();
    const std::int64_t vorher = b.anzahl("Dienste");
    {
      daten::WriteTransaction t(a.db());
      daten::DeletedRows weg;
      daten::DienstRepository::loeschen(t, nummern, weg);
      t.commit();
    }
    const std::string danach = "Danach " + std::to_string(runde);
    a.dienst(danach, kBeginn + (9000 + runde) * kMinute);
    tragen(a.ordner, b.ordner);
    EXPECT_EQ(b.abgleichen(), 0);
    ASSERT_TRUE(b.app->abgleich().frage().has_value());
    EXPECT_EQ(b.app->abgleich().frage()->dienste, 25);
    EXPECT_TRUE(b.hinweisMit("wartet auf Ihre Antwort"));
    EXPECT_EQ(b.anzahl("Dienste"), vorher);
    EXPECT_EQ(b.nr("Dienste", "bemerkung", danach), 0);
    b.app->abgleich().beantworte(b.db(), loeschen);
    EXPECT_FALSE(b.app->abgleich().frage().has_value());
    EXPECT_NE(b.nr("Dienste", "bemerkung", danach), 0);
    EXPECT_EQ(b.anzahl("Dienste"), vorher + 1 - (loeschen ? 25 : 0));
    EXPECT_EQ(b.konflikte().size(), loeschen ? 0u : 25u);
    auto c = b.c();
    c.execute("UPDATE AbgleichKonflikt SET erledigt = 1 WHERE erledigt = 0");
  }
}

// Once every computer has read them, a computer folds its own files into one snapshot and
// removes them: the others go on from it, and a new computer takes everything from it.
TEST_F(AbgleichTest, AlteDateienWerdenVerdichtet) {
  for (int i = 0; i < 5; ++i)
    a.dienst("Alt " + std::to_string(i), kBeginn + (i + 50) * 90 * kMinute);
  beideTragen();
  beideTragen();
  const auto eigene = [&](const fs::path& ordner) {
    int n = 0;
    for (const auto& d : fs::directory_iterator(ordner / a.id())) {
      n += abgleich::folgeAusName(d.path().filename().string()).has_value();
    }
    return n;
  };
  ASSERT_GE(eigene(a.ordner), 6);
  // Not yet: one computer has not read them all.
  a.app->abgleich().setVerdichtenAb(3);
  a.dienst("Noch nicht gelesen", kBeginn + 80 * 90 * kMinute);
  const int vorher = eigene(a.ordner);
  a.app->abgleich().nachholen(a.db());
  EXPECT_EQ(eigene(a.ordner), vorher);
  beideTragen();
  beideTragen();
  a.app->abgleich().nachholen(a.db());
  EXPECT_EQ(eigene(a.ordner), 1);
  entferneWasFehlt(a.ordner / a.id(), b.ordner / a.id());
  a.dienst("Nach dem Verdichten", kBeginn + 90 * 90 * kMinute);
  beideTragen();
  EXPECT_NE(b.nr("Dienste", "bemerkung", "Nach dem Verdichten"), 0);
  EXPECT_EQ(b.abbild(), a.abbild());
  Rechner neu("rechner-nach-verdichten");
  neu.verbinden();
  tragen(a.ordner, neu.ordner);
  neu.abgleichen();
  EXPECT_EQ(neu.abbild(), a.abbild());
}

// A restore reaches the other computer as the restored state: its values win, a service the
// other computer added meanwhile stays (a snapshot removes nothing), and no conflict comes of it.
TEST_F(AbgleichTest, WiederherstellungKommtAlsStandAn) {
  const fs::path sicherung = test::freshDir("abgleich-sicherung") / "stand.db";
  schreibeSicherung(a.db(), sicherung);
  a.app->uhr().vorstellen(kMinute);
  a.aendere("Erster Advent", [](daten::Dienst& d) { d.km = "nach der Sicherung"; });
  beideTragen();
  b.dienst("Von B", kBeginn + 700 * kMinute);
  a.app->uhr().vorstellen(kMinute);
  Wiederherstellung::stelleWiederHer(sicherung, a.db(), test::freshDir("abgleich-kopien"),
                                     LocalDateTime{2026, 11, 1, 12, 0});
  beideTragen();
  auto c = b.c();
  EXPECT_EQ(c.select("SELECT km FROM Dienste WHERE bemerkung = 'Erster Advent'").at(0).text("km"),
            "");
  EXPECT_NE(b.nr("Dienste", "bemerkung", "Von B"), 0);
  EXPECT_NE(a.nr("Dienste", "bemerkung", "Von B"), 0);
  EXPECT_EQ(a.abbild(), b.abbild());
  EXPECT_TRUE(b.konflikte().empty());
}

// A restore through the backup actions, answering the question about the other computers
// with `antwort` (1 "Übernehmen", 0 "Nicht übernehmen"). Returns the titles of the questions.
std::vector<std::string> wiederherstellen(Rechner& r, const fs::path& sicherung, int antwort) {
  std::vector<std::string> titel;
  std::vector<std::string> meldungen;
  SicherungsOberflaeche o;
  o.fragen = [&](const std::string& t, const std::string&, const std::vector<std::string>& k,
                 std::function<void(int)> fertig) {
    titel.push_back(t);
    if (t == SicherungsAktionen::kAbgleichTitel) {
      EXPECT_EQ(k, (std::vector<std::string>{SicherungsAktionen::kNichtUebernehmen,
                                             SicherungsAktionen::kUebernehmen}));
      fertig(antwort);
    } else {
      fertig(1);  // "Wiederherstellen"
    }
  };
  o.melden = [&](const std::string& t) { meldungen.push_back(t); };
  o.meldenMitKnopf = [&](const std::string& t, const std::string&) { meldungen.push_back(t); };
  SicherungsAktionen aktionen(o, *r.app);
  aktionen.wiederherstellen(sicherung.string());
  EXPECT_FALSE(meldungen.empty());
  if (!meldungen.empty()) {
    EXPECT_TRUE(meldungen.back().starts_with(SicherungsAktionen::kWiederhergestellt))
        << meldungen.back();
  }
  return titel;
}

// After a restore through the backup actions the person is asked whether the other computers
// take the restored state: "Übernehmen" removes there what the backup lacks, a service made on
// the other computer and known here before the restore included, so that both hold exactly
// the restored data; "Nicht übernehmen" adds the restored data there and removes nothing.
TEST_F(AbgleichTest, WiederhergestellterStandWirdAufWunschUebernommen) {
  struct Fall {
    const char* name;
    int antwort;
    bool vonBBleibt;
  };
  const fs::path sicherung = test::freshDir("abgleich-stand-sicherung") / "stand.db";
  schreibeSicherung(a.db(), sicherung);
  int runde = 0;
  for (const Fall& fall : {Fall{"übernehmen", 1, false}, Fall{"nicht übernehmen", 0, true}}) {
    SCOPED_TRACE(fall.name);
    const std::string vonB = std::string("Von B ") + fall.name;
    a.app->uhr().vorstellen(kMinute);
    b.app->uhr().vorstellen(kMinute);
    b.dienst(vonB, kBeginn + (700 + runde++) * kMinute);
    a.aendere("Erster Advent", [](daten::Dienst& d) { d.km = "nach der Sicherung"; });
    beideTragen();
    ASSERT_NE(a.nr("Dienste", "bemerkung", vonB), 0);
    const std::int64_t diensteAufB = b.anzahl("Dienste");

    a.app->uhr().vorstellen(kMinute);
    EXPECT_EQ(wiederherstellen(a, sicherung, fall.antwort),
              (std::vector<std::string>{SicherungsAktionen::kWiederherstellenTitel,
                                        SicherungsAktionen::kAbgleichTitel}));
    EXPECT_EQ(a.nr("Dienste", "bemerkung", vonB), 0);
    beideTragen();
    beideTragen();
    auto c = b.c();
    EXPECT_EQ(c.select("SELECT km FROM Dienste WHERE bemerkung = 'Erster Advent'").at(0).text("km"),
              "");
    EXPECT_EQ(b.nr("Dienste", "bemerkung", vonB) != 0, fall.vonBBleibt);
    EXPECT_EQ(b.anzahl("Dienste"), diensteAufB - (fall.vonBBleibt ? 0 : 1));
    if (fall.vonBBleibt) {
      EXPECT_EQ(a.anzahl("Dienste") + 1, b.anzahl("Dienste"));
    } else {
      EXPECT_EQ(b.abbild(), a.abbild());
    }
    EXPECT_TRUE(b.konflikte().empty());
    EXPECT_FALSE(b.app->abgleich().frage().has_value());
  }
}

// A restored state that would delete more than 20 services on the other computer asks there
// first, naming the restore; until the answer nothing of it is deleted.
TEST_F(AbgleichTest, WiederhergestellterStandFragtVorVielenLoeschungen) {
  const fs::path sicherung = test::freshDir("abgleich-viele-sicherung") / "stand.db";
  schreibeSicherung(a.db(), sicherung);
  a.app->uhr().vorstellen(kMinute);
  for (int i = 0; i < 25; ++i) a.dienst("Neu " + std::to_string(i), kBeginn + (200 + i) * kMinute);
  beideTragen();
  ASSERT_EQ(b.anzahl("Dienste"), 27);
  a.app->uhr().vorstellen(kMinute);
  wiederherstellen(a, sicherung, 1);
  tragen(a.ordner, b.ordner);
  b.abgleichen();
  ASSERT_TRUE(b.app->abgleich().frage().has_value());
  EXPECT_EQ(b.app->abgleich().frage()->dienste, 25);
  EXPECT_NE(b.app->abgleich().frage()->text.find("Datensicherung wiederhergestellt"),
            std::string::npos)
      << b.app->abgleich().frage()->text;
  EXPECT_EQ(b.anzahl("Dienste"), 27);
  b.app->abgleich().beantworte(b.db(), true);
  EXPECT_EQ(b.anzahl("Dienste"), 2);
  EXPECT_EQ(b.abbild(), a.abbild());
}

// Without a folder a restore asks nothing more than before.
TEST(AbgleichOrdner, OhneOrdnerFragtDieWiederherstellungNichtNachDenAnderen) {
  Rechner r("rechner-ohne-ordner");
  stammdaten(r);
  r.dienst("Einer", kBeginn);
  const fs::path sicherung = test::freshDir("abgleich-ohne-sicherung") / "stand.db";
  schreibeSicherung(r.db(), sicherung);
  r.dienst("Danach", kBeginn + 90 * kMinute);
  EXPECT_EQ(wiederherstellen(r, sicherung, 1),
            std::vector<std::string>{SicherungsAktionen::kWiederherstellenTitel});
  EXPECT_EQ(r.anzahl("Dienste"), 1);
}

// For the window the other computers' files are read on the worker: that work changes
// nothing here, the done on the main loop takes them. A reading cancelled takes nothing, and a
// file that changed after it was read ahead (the sync engine writing it anew) is taken as it
// is now, here damaged, so not at all, until it is whole again.
TEST_F(AbgleichTest, LesenImHintergrundUebernimmtErstAufDerHauptschleife) {
  const auto neueste = [&] {
    fs::path p;
    for (const auto& d : fs::directory_iterator(a.ordner / a.id())) {
      if (abgleich::folgeAusName(d.path().filename().string())) p = std::max(p, d.path());
    }
    return p;
  };
  struct Fall {
    const char* name;
    bool abbrechen;
    bool beschaedigen;
    bool uebernommen;
  };
  int runde = 0;
  for (const Fall& fall :
       {Fall{"abgebrochen", true, false, false}, Fall{"danach beschädigt", false, true, false},
        Fall{"durchgelaufen", false, false, true}}) {
    SCOPED_TRACE(fall.name);
    const std::string bemerkung = std::string("Vorgelesen ") + fall.name;
    a.dienst(bemerkung, kBeginn + (300 + runde++) * kMinute);
    tragen(a.ordner, b.ordner);
    const fs::path datei = b.ordner / a.id() / neueste().filename();
    WorkerJob job = b.app->abgleich().abgleichenImHintergrund(b.db());
    EXPECT_EQ(job.label, abgleich::Abgleich::kWirdGelesen);
    Progress progress;
    job.work(progress);
    EXPECT_EQ(b.nr("Dienste", "bemerkung", bemerkung), 0);
    EXPECT_EQ(progress.done(), 1);
    if (fall.beschaedigen) fs::resize_file(datei, fs::file_size(datei) / 2);
    job.done(fall.abbrechen ? std::make_exception_ptr(Cancelled()) : nullptr);
    EXPECT_EQ(b.nr("Dienste", "bemerkung", bemerkung) != 0, fall.uebernommen);
    EXPECT_EQ(b.hinweisMit("unvollständig"), fall.beschaedigen);
    if (fall.beschaedigen) {
      fs::copy_file(neueste(), datei, fs::copy_options::overwrite_existing);
    }
    b.abgleichen();
    EXPECT_NE(b.nr("Dienste", "bemerkung", bemerkung), 0);
    EXPECT_FALSE(b.hinweisMit("unvollständig"));
  }
  EXPECT_EQ(b.abbild(), a.abbild());
}

// One default mark per table after a merge: the later one stays.
TEST_F(AbgleichTest, EineVorgabeJeTabelle) {
  daten::Gemeinde g;
  g.name = "Dom";
  g.gemeindedefault = 1;
  daten::GemeindeRepository(a.db()).einfuegen(g);
  a.app->uhr().vorstellen(kMinute);
  daten::GemeindeRepository(a.db()).setzeDefault(a.nr("Gemeinde", "name", "Dom"), true);
  beideTragen();
  b.app->uhr().vorstellen(3 * kMinute);
  daten::GemeindeRepository(b.db()).setzeDefault(b.nr("Gemeinde", "name", "St. Marien"), true);
  a.app->uhr().vorstellen(kMinute);
  daten::GemeindeRepository(a.db()).setzeDefault(a.nr("Gemeinde", "name", "Dom"), true);
  beideTragen();
  EXPECT_EQ(a.abbild(), b.abbild());
  auto c = a.c();
  const auto z = c.select("SELECT name FROM Gemeinde WHERE gemeindedefault = 1");
  ASSERT_EQ(z.size(), 1u);
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// The exchange folder never holds the live database or the backups, nor lies inside their
// folders; what is accepted is kept in the settings file and read back at the next start.
TEST(AbgleichOrdner, WirdGeprueftUndGespeichert) {
  auto app = test::frischerKontext("abgleich-ordner");
  const fs::path daten = app->dokumentenOrdner();
  const fs::path sicherungen = app->einstellungen().sicherungsOrdner();
  const fs::path eigener = test::freshDir("abgleich-ordner-eigen");
  struct Fall {
    fs::path ordner;
    bool angenommen;
  };
  const std::vector<Fall> faelle = {
      {"relativ/ordner", false},
      {daten, false},
      {daten / "unterordner", false},
      {daten.parent_path(), false},
      {sicherungen, false},
      {sicherungen / "tiefer", false},
      {eigener, true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.ordner.string());
    const auto fehler = app->setzeAbgleichOrdner(fall.ordner.string());
    EXPECT_EQ(!fehler.has_value(), fall.angenommen) << fehler.value_or("");
    EXPECT_EQ(app->einstellungen().werte().abgleichOrdner,
              fall.angenommen ? fall.ordner.string() : std::string());
  }
  std::ifstream in(app->einstellungen().datei());
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[Abgleich]\nOrdner=" + eigener.string()), std::string::npos) << text;
  EinstellungenSpeicher wieder(app->einstellungen().datei(), [] { return fs::path(); });
  wieder.laden();
  EXPECT_EQ(wieder.werte().abgleichOrdner, eigener.string());

  EXPECT_EQ(app->setzeAbgleichOrdner(""), std::nullopt);
  std::ifstream ohne(app->einstellungen().datei());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(ohne)), {}).find("Abgleich"),
            std::string::npos);
}

// The section's chooser: a refused folder says why and changes nothing, a good one is set and
// shown, and "Abgleich beenden" ends it.
TEST(AbgleichOrdner, AbschnittWaehltUndBeendet) {
  auto app = test::frischerKontext("abgleich-abschnitt");
  test::FakeHost host;
  AbgleichAbschnittState abschnitt(host, *app);
  EXPECT_EQ(abschnitt.ordnerText(), AbgleichAbschnittState::kKeinOrdner);
  host.folderAnswers.push_back(app->dokumentenOrdner().string());
  abschnitt.ordnerWaehlen();
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_NE(host.snacks.back().find("Ordner der Datenbank"), std::string::npos)
      << host.snacks.back();
  EXPECT_FALSE(abschnitt.hatOrdner());
  const fs::path eigener = test::freshDir("abgleich-abschnitt-eigen");
  host.folderAnswers.push_back(eigener.string());
  abschnitt.ordnerWaehlen();
  EXPECT_EQ(host.snacks.back(), AbgleichAbschnittState::kGesetzt);
  EXPECT_EQ(abschnitt.ordnerText(), eigener.string());
  abschnitt.beenden();
  EXPECT_EQ(host.snacks.back(), AbgleichAbschnittState::kBeendet);
  EXPECT_FALSE(abschnitt.hatOrdner());
}

// Without a folder nothing of the exchange is written: the program works as it always did.
TEST(AbgleichOrdner, OhneOrdnerWirdNichtsMitgeschrieben) {
  auto app = test::frischerKontext("abgleich-ohne");
  daten::Benutzer k;
  k.name = "Kantor";
  daten::BenutzerRepository(app->database()).einfuegen(k);
  auto c = app->database().open();
  for (const char* tabelle : {"AbgleichAusgang", "AbgleichZeile", "AbgleichEigen"}) {
    EXPECT_EQ(c.select(std::string("SELECT count(*) AS n FROM ") + tabelle).at(0).integer("n"), 0)
        << tabelle;
  }
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// Two Syncthing instances of Debian's package on this machine, each with a home of its own,
// talking only to each other over 127.0.0.1 (no discovery, relays or NAT), sharing one folder
// that each sees at its own path.
class SyncthingPaar {
 public:
  static bool vorhanden() { return std::system("command -v syncthing >/dev/null 2>&1") == 0; }

  SyncthingPaar(const fs::path& ordnerA, const fs::path& ordnerB) {
    const fs::path wurzel = test::freshDir("syncthing");
    const std::vector<int> ports = {freierPort(), freierPort(), freierPort(), freierPort()};
    std::vector<std::string> ids;
    for (const char* name : {"a", "b"}) {
      const fs::path home = wurzel / name;
      _homes.push_back(home);
      const std::string befehl =
          "syncthing generate --no-default-folder --skip-port-probing "
          "--home='" +
          home.string() + "' >/dev/null 2>&1";
      if (std::system(befehl.c_str()) != 0) throw std::runtime_error("syncthing generate");
      std::ifstream in(home / "config.xml");
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      const auto anfang = text.find("<device id=\"") + 12;
      ids.push_back(text.substr(anfang, text.find('"', anfang) - anfang));
    }
    const fs::path ordner[] = {ordnerA, ordnerB};
    for (int i = 0; i < 2; ++i) {
      fs::create_directories(ordner[i] / ".stfolder");
      std::ofstream(_homes[i] / "config.xml")
          << "<configuration version=\"36\">\n"
          << "<folder id=\"orvel\" label=\"orvel\" path=\"" << ordner[i].string()
          << "\" type=\"sendreceive\" rescanIntervalS=\"2\" fsWatcherEnabled=\"true\" "
             "fsWatcherDelayS=\"1\" ignorePerms=\"false\" autoNormalize=\"true\">"
          << "<device id=\"" << ids[0] << "\"></device><device id=\"" << ids[1]
          << "\"></device></folder>\n"
          << "<device id=\"" << ids[i] << "\" name=\"selbst\"><address>dynamic</address></device>\n"
          << "<device id=\"" << ids[1 - i]
          << "\" name=\"anderer\"><address>tcp://127.0.0.1:" << ports[1 - i]
          << "</address></device>\n"
          << "<gui enabled=\"true\" tls=\"false\"><address>127.0.0.1:" << ports[2 + i]
          << "</address><apikey>orvel-test-" << i << "</apikey></gui>\n"
          << "<options><listenAddress>tcp://127.0.0.1:" << ports[i]
          << "</listenAddress><globalAnnounceEnabled>false</globalAnnounceEnabled>"
             "<localAnnounceEnabled>false</localAnnounceEnabled><relaysEnabled>false"
             "</relaysEnabled><natEnabled>false</natEnabled><startBrowser>false</startBrowser>"
             "<urAccepted>-1</urAccepted><crashReportingEnabled>false</crashReportingEnabled>"
             "<autoUpgradeIntervalH>0</autoUpgradeIntervalH></options>\n"
          << "</configuration>\n";
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::setenv("STNOUPGRADE", "1", 1);
        const std::string home = "--home=" + _homes[i].string();
        const std::string log = "--logfile=" + (_homes[i] / "log.txt").string();
        ::execlp("syncthing", "syncthing", "serve", home.c_str(), log.c_str(), "--no-browser",
                 "--no-restart", "--no-upgrade", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      _pids.push_back(pid);
    }
  }
  ~SyncthingPaar() {
    for (pid_t pid : _pids) ::kill(pid, SIGTERM);
    for (pid_t pid : _pids) ::waitpid(pid, nullptr, 0);
  }

 private:
  static int freierPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    socklen_t laenge = sizeof adresse;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge);
    const int port = ntohs(adresse.sin_port);
    ::close(s);
    return port;
  }

  std::vector<fs::path> _homes;
  std::vector<pid_t> _pids;
};

// Waits (at most a minute) until `erfuellt` holds, reading the folder all the while.
bool warteAuf(const std::function<bool()>& erfuellt) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < ende) {
    if (erfuellt()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return erfuellt();
}

// The real thing: a Syncthing pair carries the folder. The empty computer takes the other's
// data; apart, both save, edit and delete, one service on both; afterwards both hold the same
// with every service once and the conflict listed; the time from a save on one computer to its
// appearance on the other is measured (and printed, never asserted).
TEST(AbgleichSyncthing, PaarTraegtDenOrdner) {
  if (!SyncthingPaar::vorhanden()) {
    GTEST_SKIP() << "syncthing fehlt (scripts/install-deps.sh test installiert es)";
  }
  Rechner a("st-rechner-a");
  Rechner b("st-rechner-b");
  a.app->uhr().stelle(kBeginn);
  b.app->uhr().stelle(kBeginn);
  stammdaten(a);
  a.dienst("Erster Advent", kBeginn);
  a.dienst("Zweiter Advent", kBeginn + 7 * 24 * 60 * kMinute);
  SyncthingPaar paar(a.ordner, b.ordner);
  a.verbinden();
  b.verbinden();
  ASSERT_TRUE(warteAuf([&] {
    b.abgleichen();
    return b.anzahl("Dienste") == 2;
  })) << "B hat A's Daten nicht bekommen";

  // Apart: neither takes the other's files until both have saved.
  for (int i = 0; i < 3; ++i) a.dienst("A" + std::to_string(i), kBeginn + (i + 20) * 90 * kMinute);
  a.aendere("Erster Advent", [](daten::Dienst& d) { d.stundenGenau = 90 * kMinute; });
  a.loesche("Zweiter Advent");
  b.app->uhr().vorstellen(5 * kMinute);
  for (int i = 0; i < 2; ++i) b.dienst("B" + std::to_string(i), kBeginn + (i + 40) * 90 * kMinute);
  b.aendere("Erster Advent", [](daten::Dienst& d) { d.stundenGenau = 120 * kMinute; });
  ASSERT_TRUE(warteAuf([&] {
    a.abgleichen();
    b.abgleichen();
    return a.anzahl("Dienste") == 6 && b.anzahl("Dienste") == 6 && a.abbild() == b.abbild();
  })) << "nicht gleich geworden";
  EXPECT_EQ(a.nr("Dienste", "bemerkung", "Zweiter Advent"), 0);
  auto c = a.c();
  EXPECT_EQ(c.select("SELECT stundenGenau FROM Dienste WHERE bemerkung = 'Erster Advent'")
                .at(0)
                .integer("stundenGenau"),
            120 * kMinute);
  EXPECT_EQ(a.konflikte().size(), 1u);
  EXPECT_EQ(b.konflikte().size(), 1u);

  const auto start = std::chrono::steady_clock::now();
  a.dienst("Messung", kBeginn + 9000 * kMinute);
  ASSERT_TRUE(warteAuf([&] {
    b.abgleichen();
    return b.nr("Dienste", "bemerkung", "Messung") != 0;
  }));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  RecordProperty("speichern_bis_anderer_rechner_ms", static_cast<int>(ms));
  std::cout << "[ Abgleich ] Speichern auf A bis sichtbar auf B über Syncthing: " << ms << " ms\n";
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// A statement's record goes to the other computer with the services it holds, by their
// identities; its payment marked there comes back, and a billed service edited on the other
// computer marks the record on both.
TEST_F(AbgleichTest, AbrechnungenKommenMitIhrenDienstenAn) {
  daten::Abrechnung abrechnung;
  abrechnung.benutzerId = a.nr("Benutzer", "name", "Kantorin");
  abrechnung.gemeindeId = a.nr("Gemeinde", "name", "St. Marien");
  abrechnung.gemeindeName = "St. Marien";
  abrechnung.datei = "/tmp/Abrechnung St. Marien 2026-11.xlsx";
  abrechnung.erstelltAm = kBeginn;
  abrechnung.betrag = Geld::ausCent(4000);
  abrechnung.kmGeld = Geld::ausCent(360);
  daten::AbrechnungRepository(a.db()).einfuegen(
      {{abrechnung,
        {a.nr("Dienste", "bemerkung", "Erster Advent"),
         a.nr("Dienste", "bemerkung", "Zweiter Advent")}}});
  beideTragen();

  const auto dort = daten::AbrechnungRepository(b.db()).alle();
  ASSERT_EQ(dort.size(), 1u);
  EXPECT_EQ(dort[0].betrag, Geld::ausCent(4000));
  EXPECT_EQ(dort[0].kmGeld, Geld::ausCent(360));
  EXPECT_EQ(dort[0].gemeindeId, b.nr("Gemeinde", "name", "St. Marien"));
  std::vector<std::int64_t> dienste =
      daten::AbrechnungRepository(b.db()).diensteDer(dort[0].abrechnungId);
  std::sort(dienste.begin(), dienste.end());
  std::vector<std::int64_t> erwartet{b.nr("Dienste", "bemerkung", "Erster Advent"),
                                     b.nr("Dienste", "bemerkung", "Zweiter Advent")};
  std::sort(erwartet.begin(), erwartet.end());
  EXPECT_EQ(dienste, erwartet);

  daten::AbrechnungRepository(b.db()).setzeStatus(dort[0].abrechnungId,
                                                  daten::AbrechnungsStatus::bezahlt, kBeginn);
  b.aendere("Zweiter Advent", [](daten::Dienst& d) { d.datumBis = *d.datumBis + 30 * kMinute; });
  beideTragen();
  const auto hier = daten::AbrechnungRepository(a.db()).alle();
  ASSERT_EQ(hier.size(), 1u);
  EXPECT_EQ(hier[0].status, daten::AbrechnungsStatus::bezahlt);
  EXPECT_TRUE(hier[0].geaendert);
  EXPECT_TRUE(daten::AbrechnungRepository(b.db()).alle().at(0).geaendert);
  EXPECT_TRUE(a.konflikte().empty());
}

}  // namespace
}  // namespace orvel
