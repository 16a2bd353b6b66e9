// The one way every change reaches the database: what a write announces, what it leaves when it
// fails, which file holds a table's statements, and what a feature hooked into it sees.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/benutzer_repository.h"
#include "daten/deleted_rows.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/freibetrag_repository.h"
#include "daten/gemeinde_repository.h"
#include "daten/kalender_repository.h"
#include "daten/write_transaction.h"
#include "db/db_error.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/alle_dienste_seite_state.h"
#include "test_home.h"
#include "test_kontext.h"
#include "util/zeit.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using daten::Change;
using daten::ChangeKind;
using daten::Table;

class SchreibwegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = app->database().open();
    benutzer = test::fuegeBenutzerEin(c, "Kantorin", 1);
    gemeinde = test::fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    entgelt = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst", 2.0, 1);
    abo = app->database().changes().subscribe([this](const Change& c) { gehoert.push_back(c); });
  }

  daten::Dienst dienst(std::int64_t von) const {
    daten::Dienst d;
    d.benutzerId = benutzer;
    d.gemeindeId = gemeinde;
    d.entgeltId = entgelt;
    d.datumVon = von;
    d.datumBis = von + 3'600'000;
    d.stundenGenau = 3'600'000;
    d.km = "";
    d.bemerkung = "";
    return d;
  }

  std::int64_t anzahl(const std::string& tabelle) {
    auto c = app->database().open();
    return test::zaehle(c, tabelle);
  }

  std::unique_ptr<AppZustand> app = test::frischerKontext("schreibweg");
  std::int64_t benutzer = 0, gemeinde = 0, entgelt = 0;
  std::vector<Change> gehoert;
  Subscription abo;
};

// Each of the program's tables, written through its repository, reaches a listener in exactly
// one announcement that names it.
TEST_F(SchreibwegTest, JedeTabelleWirdMitJedemSchreibenGenauEinmalGemeldet) {
  daten::BenutzerRepository benutzerRepo(app->database());
  daten::KalenderRepository kalender(app->database());
  const std::int64_t juni = toEpochMillis({2026, 6, 7, 10, 0});
  const std::int64_t abgerechnet =
      daten::DienstRepository(app->database()).einfuegen(dienst(juni - 86'400'000));
  const std::vector<std::pair<Table, std::function<void()>>> faelle = {
      {Table::Benutzer,
       [&] {
         daten::Benutzer b;
         b.name = "Organist";
         benutzerRepo.einfuegen(b);
       }},
      {Table::Gemeinde,
       [&] {
         daten::Gemeinde g;
         g.name = "Hollweide";
         daten::GemeindeRepository(app->database()).einfuegen(g);
       }},
      {Table::EntgeltTabelle,
       [&] {
         daten::Entgelt e;
         e.entgeltDefault = 0;
         daten::EntgeltRepository(app->database()).einfuegen(e);
       }},
      {Table::Dienste, [&] { daten::DienstRepository(app->database()).einfuegen(dienst(juni)); }},
      {Table::StundenSaetze,
       [&] {
         daten::Benutzer b = *benutzerRepo.mitNr(benutzer);
         b.stundenSatz = 22.5;
         benutzerRepo.aendern(b, 20260315);
       }},
      {Table::FreibetragAufteilung,
       [&] {
         daten::FreibetragRepository(app->database())
             .setzeAufteilung(benutzer, 2026, {{gemeinde, 50000}});
       }},
      {Table::FreibetragHinweise,
       [&] {
         daten::FreibetragRepository(app->database()).schwellenGemeldet(benutzer, {{2026, {90}}});
       }},
      {Table::KalenderHerkunft,
       [&] {
         kalender.uebernehmen({dienst(juni + 86'400'000)}, {{0, "a@b", "", juni}}, {});
       }},
      {Table::KalenderRegel,
       [&] {
         kalender.regelMerken({daten::KalenderRegel::kGemeinde, "marien", gemeinde});
       }},
      // A record and its services are written together.
      {Table::Abrechnungen,
       [&] {
         daten::Abrechnung a;
         a.gemeindeId = gemeinde;
         daten::AbrechnungRepository(app->database()).einfuegen({{a, {}}});
       }},
      {Table::AbrechnungsDienste,
       [&] {
         daten::Abrechnung a;
         a.gemeindeId = gemeinde;
         daten::AbrechnungRepository(app->database()).einfuegen({{a, {abgerechnet}}});
       }},
  };
  std::set<Table> gesehen;
  for (const auto& [tabelle, schreiben] : faelle) {
    SCOPED_TRACE(daten::tableName(tabelle));
    gehoert.clear();
    schreiben();
    ASSERT_EQ(gehoert.size(), 1u);
    EXPECT_TRUE(gehoert[0].touches(tabelle));
    EXPECT_FALSE(gehoert[0].ids(tabelle).empty());
    gesehen.insert(tabelle);
  }
  EXPECT_EQ(gesehen.size(), daten::kJedeTabelle.size());
}

// A deleted service's id goes to no later service, and neither does its calendar origin: a
// service typed by hand after an imported one was deleted is not offered as "moved" by the next
// import of the same calendar. The undo brings service and origin back together; deleting
// again frees nothing either.
TEST_F(SchreibwegTest, GeloeschteNummerUndIhreHerkunftGehenAnKeinenNeuenDienst) {
  daten::DienstRepository dienste(app->database());
  daten::KalenderRepository kalender(app->database());
  const std::int64_t beginn = toEpochMillis({2026, 12, 6, 10, 0});
  const daten::KalenderImportProtokoll importiert =
      kalender.uebernehmen({dienst(beginn)}, {{0, "advent@gemeinde", "", beginn}}, {});
  ASSERT_EQ(importiert.neu.size(), 1u);
  const std::int64_t importierter = importiert.neu[0];

  const daten::DeletedRows geloescht = dienste.loeschen(importierter);
  EXPECT_EQ(geloescht.count(Table::Dienste), 1u);
  EXPECT_EQ(geloescht.count(Table::KalenderHerkunft), 1u);
  const std::int64_t vonHand = dienste.einfuegen(dienst(beginn + 3'600'000));
  EXPECT_GT(vonHand, importierter);
  EXPECT_TRUE(kalender.herkunftFuerBenutzer(benutzer).empty());

  // The hand-typed service stays what it is; the undo brings the import back beside it.
  dienste.loeschen(vonHand);
  daten::restore(app->database(), geloescht);
  const auto herkunft = kalender.herkunftFuerBenutzer(benutzer);
  ASSERT_EQ(herkunft.size(), 1u);
  EXPECT_EQ(herkunft[0].diensteId, importierter);
  EXPECT_EQ(herkunft[0].uid, "advent@gemeinde");

  dienste.loeschen(importierter);
  const std::int64_t nochEiner = dienste.einfuegen(dienst(beginn));
  EXPECT_GT(nochEiner, vonHand);
  EXPECT_TRUE(kalender.herkunftFuerBenutzer(benutzer).empty());
  EXPECT_EQ(anzahl("KalenderHerkunft"), 0);
}

// A statement that fails inside an import, here the learned word after the services and their
// origins, leaves nothing of the import behind, and nothing is announced.
TEST_F(SchreibwegTest, ScheiterndeZweiteAnweisungEinesImportsHinterlaesstNichts) {
  {
    auto c = app->database().open();
    c.execute(
        "CREATE TRIGGER kein_wort BEFORE INSERT ON KalenderRegel BEGIN SELECT RAISE(ABORT, "
        "'nein'); END");
  }
  const std::int64_t beginn = toEpochMillis({2026, 12, 6, 10, 0});
  daten::KalenderRepository kalender(app->database());
  EXPECT_THROW(kalender.uebernehmen({dienst(beginn), dienst(beginn + 86'400'000)},
                                    {{0, "a@b", "", beginn}, {0, "c@d", "", beginn}}, {},
                                    {{daten::KalenderRegel::kGemeinde, "marien", gemeinde}}),
               db::DbError);
  EXPECT_EQ(anzahl("Dienste"), 0);
  EXPECT_EQ(anzahl("KalenderHerkunft"), 0);
  EXPECT_EQ(anzahl("KalenderRegel"), 0);
  EXPECT_TRUE(gehoert.empty());
}

// How often a statement whose text holds `teil` ran, on every connection opened meanwhile.
class AnweisungsZaehler {
 public:
  explicit AnweisungsZaehler(std::string teil) {
    _teil = std::move(teil);
    _anzahl = 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AnweisungsZaehler::_verbunden));
  }
  ~AnweisungsZaehler() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&AnweisungsZaehler::_verbunden));
  }
  int anzahl() const { return _anzahl; }

 private:
  static int _verbunden(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &AnweisungsZaehler::_lief, nullptr);
    return SQLITE_OK;
  }
  static int _lief(unsigned, void*, void*, void* text) {
    const char* sql = static_cast<const char*>(text);
    if (sql != nullptr && std::string(sql).find(_teil) != std::string::npos) ++_anzahl;
    return 0;
  }
  static inline std::string _teil;
  static inline int _anzahl = 0;
};

// One save on the main screen counts the user's services once: from the save's announcement,
// not again by hand.
TEST_F(SchreibwegTest, EinSpeichernZaehltDieDiensteEinmal) {
  test::FakeHost host(test::freshDir("schreibweg_haupt"));
  {
    auto c = host.app.database().open();
    test::fuegeBenutzerEin(c, "Kantorin", 1);
    test::fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst", 2.0, 1);
  }
  AlleDiensteSeiteState s(host, host.app);
  ASSERT_TRUE(s.zeigeErfassung());
  s.setDienstBeginn(toEpochMillis({2026, 12, 6, 10, 0}));
  s.setDienstEnde(toEpochMillis({2026, 12, 6, 11, 30}));
  AnweisungsZaehler zaehler("count(*) AS anzahl FROM Dienste WHERE benutzer_id");
  s.speichern();
  EXPECT_EQ(zaehler.anzahl(), 1);
  EXPECT_EQ(s.diensteButtonText(), "1 Diensteinsatz verwalten.");
}

// A feature hooked into the write path keeps what it needs in the same transaction: its row is
// there exactly when the change is, a failing hook takes the change back with it, and what lies
// outside the database follows the commit.
class AusgangsHaken : public daten::WriteHook {
 public:
  void imSchreiben(daten::WriteTransaction& t, const Change& change) override {
    if (scheitern) throw std::runtime_error("Haken scheitert");
    for (const Change::Row& r : change.rows()) {
      t.connection().execute("INSERT INTO Ausgang (tabelle, nr) VALUES (?, ?)",
                             {std::string(daten::tableName(r.table)), r.id});
    }
  }
  void nachCommit(daten::Database&, const Change& change) override {
    nachCommits.push_back(change.rows().size());
  }
  void nachholen(daten::Database&) override { ++nachgeholt; }

  bool scheitern = false;
  std::vector<std::size_t> nachCommits;
  int nachgeholt = 0;
};

TEST_F(SchreibwegTest, EinHakenSchreibtInDerselbenTransaktion) {
  {
    auto c = app->database().open();
    c.execute("CREATE TABLE Ausgang (tabelle TEXT, nr INTEGER)");
  }
  auto haken = std::make_shared<AusgangsHaken>();
  app->database().addWriteHook(haken);
  daten::DienstRepository dienste(app->database());
  const std::int64_t id = dienste.einfuegen(dienst(toEpochMillis({2026, 12, 6, 10, 0})));
  {
    auto c = app->database().open();
    const db::Rows ausgang = c.select("SELECT tabelle, nr FROM Ausgang");
    ASSERT_EQ(ausgang.size(), 1u);
    EXPECT_EQ(ausgang[0].text("tabelle"), "Dienste");
    EXPECT_EQ(ausgang[0].integer("nr"), id);
  }
  EXPECT_EQ(haken->nachCommits, std::vector<std::size_t>{1});
  ASSERT_EQ(gehoert.size(), 1u);

  haken->scheitern = true;
  EXPECT_THROW(dienste.einfuegen(dienst(toEpochMillis({2026, 12, 7, 10, 0}))), std::runtime_error);
  EXPECT_EQ(anzahl("Dienste"), 1);
  EXPECT_EQ(haken->nachCommits.size(), 1u);
  EXPECT_EQ(gehoert.size(), 1u);

  app->database().einrichten();
  EXPECT_EQ(haken->nachgeholt, 1);
}

// Every statement that writes one of the program's tables stands in that table's repository
// (its header or its source).
// The migrations change the schema and the restore replaces whole tables by their names; both
// are named here as the two places allowed besides.
TEST(Schreibweg, JedeTabelleHatIhreAnweisungenInEinerDatei) {
  const fs::path quellen = fs::path(ORVEL_SOURCE_DIR) / "lib";
  const std::map<std::string, std::string> zuhause = {
      {"Benutzer", "core/daten/benutzer_repository"},
      {"Gemeinde", "core/daten/gemeinde_repository"},
      {"EntgeltTabelle", "core/daten/entgelt_repository"},
      {"Dienste", "core/daten/dienst_repository"},
      {"StundenSaetze", "core/daten/stundensatz_verlauf"},
      {"FreibetragAufteilung", "core/daten/freibetrag_repository"},
      {"FreibetragHinweise", "core/daten/freibetrag_repository"},
      {"KalenderHerkunft", "core/daten/kalender_repository"},
      {"KalenderRegel", "core/daten/kalender_repository"},
      {"Abrechnungen", "core/daten/abrechnung_repository"},
      {"AbrechnungsDienste", "core/daten/abrechnung_repository"},
  };
  ASSERT_EQ(zuhause.size(), daten::kJedeTabelle.size());
  const std::set<std::string> ausgenommen = {"core/daten/migrationen.cc",
                                             "core/daten/sicherung_abfragen.cc"};
  const std::regex schreiben(
      R"((INSERT(\s+OR\s+\w+)?\s+INTO|UPDATE|DELETE\s+FROM|REPLACE\s+INTO)\s+(main\.)?"?(\w+))",
      std::regex::icase);
  std::map<std::string, std::set<std::string>> gefunden;
  for (const auto& eintrag : fs::recursive_directory_iterator(quellen)) {
    const std::string endung = eintrag.path().extension().string();
    if (endung != ".cc" && endung != ".h") continue;
    const std::string datei = fs::relative(eintrag.path(), quellen).string();
    if (ausgenommen.count(datei) != 0) continue;
    // A repository is its header and its source.
    const std::string name = fs::relative(eintrag.path(), quellen).replace_extension().string();
    std::ifstream in(eintrag.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (auto it = std::sregex_iterator(text.begin(), text.end(), schreiben);
         it != std::sregex_iterator(); ++it) {
      const std::string tabelle = (*it)[4].str();
      for (const auto& [eigene, datei] : zuhause) {
        if (sqlite3_stricmp(eigene.c_str(), tabelle.c_str()) == 0) gefunden[eigene].insert(name);
      }
    }
  }
  for (const auto& [tabelle, datei] : zuhause) {
    EXPECT_EQ(gefunden[tabelle], std::set<std::string>{datei}) << tabelle;
  }
}

}  // namespace
}  // namespace orvel
