// The data layer on a database of its own, away from the program's file: typed rows in and
// out, NULL as an empty optional, and the announcement of every write that went through.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assets.h"
#include "daten/benutzer_repository.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/export_repository.h"
#include "daten/gemeinde_repository.h"
#include "db/db_error.h"
#include "fixture_db.h"
#include "test_home.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using daten::Change;
using daten::Table;

class DatenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDatenVerzeichnis(ORVEL_SOURCE_DIR);
    pfad = test::freshDir("daten") / "eigene.db";
    db::Connection::open(pfad.string()).executeScript(ladeAssetText("assets/orvel.sql"));
    abo = database.changes().subscribe([this](const Change& c) { gehoert.push_back(c); });
  }

  fs::path pfad;
  daten::Database database{[this] { return pfad.string(); }};
  daten::BenutzerRepository benutzer{database};
  daten::GemeindeRepository gemeinden{database};
  daten::EntgeltRepository entgelte{database};
  daten::DienstRepository dienste{database};
  std::vector<Change> gehoert;
  daten::ChangeNotifier::Subscription abo;
};

// The form's insert writes the mark, which the schema does not let be NULL.
daten::Entgelt neuesEntgelt() {
  daten::Entgelt e;
  e.entgeltDefault = 0;
  return e;
}

// What a listener heard, one list of rows per announcement, for comparing whole sequences.
std::vector<std::vector<Change::Row>> alsZeilen(const std::vector<Change>& c) {
  std::vector<std::vector<Change::Row>> zeilen;
  for (const Change& change : c) zeilen.push_back(change.rows());
  return zeilen;
}

TEST_F(DatenTest, BenutzerMitLeerenSpaltenHinUndZurueck) {
  daten::Benutzer b;
  b.name = "Kantorin";
  b.stundenSatz = 19.5;
  b.pruefungsjahr = 20150901;
  const std::int64_t id = benutzer.einfuegen(b);

  const std::optional<daten::Benutzer> gelesen = benutzer.mitNr(id);
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->benutzerId, id);
  EXPECT_EQ(gelesen->name, "Kantorin");
  EXPECT_EQ(gelesen->stundenSatz, 19.5);
  EXPECT_EQ(gelesen->pruefungsjahr, 20150901);
  EXPECT_EQ(gelesen->vorname, std::nullopt);
  EXPECT_EQ(gelesen->stufe, std::nullopt);
  // The schema's default, not NULL.
  EXPECT_EQ(gelesen->benutzerDefault, 0);
  EXPECT_FALSE(benutzer.mitNr(id + 1));

  daten::Benutzer geaendert = *gelesen;
  geaendert.vorname = "Anna";
  EXPECT_EQ(benutzer.aendern(geaendert), 1);
  EXPECT_EQ(benutzer.mitNr(id)->vorname, "Anna");
  geaendert.benutzerId = id + 1;
  EXPECT_EQ(benutzer.aendern(geaendert), 0);
}

// The repositories read the file their factory names, here not the program's own.
TEST_F(DatenTest, EinWertFalschenTypsIstEinLesefehler) {
  db::Connection::open(pfad.string())
      .execute("INSERT INTO Gemeinde (name, taetigseit) VALUES ('St. Jakob', 'seit immer')");
  EXPECT_THROW(gemeinden.alle(), db::DbError);
}

TEST_F(DatenTest, JedeGelungeneSchreibaktionWirdGemeldet) {
  const std::int64_t b = benutzer.einfuegen({});
  daten::Gemeinde g;
  g.name = "St. Jakob";
  const std::int64_t gemeinde = gemeinden.einfuegen(g);
  const std::int64_t entgelt = entgelte.einfuegen(neuesEntgelt());
  daten::Dienst d;
  d.benutzerId = b;
  d.gemeindeId = gemeinde;
  d.entgeltId = entgelt;
  const std::int64_t dienst = dienste.einfuegen(d);
  gemeinden.setzeDefault(gemeinde, true);
  benutzer.loeschenMitDiensten(b);

  // One announcement per write, with every row it touched: the default mark clears the row and
  // sets it again; the user goes with the service.
  using daten::ChangeKind;
  using Zeilen = std::vector<std::vector<Change::Row>>;
  EXPECT_EQ(alsZeilen(gehoert),
            (Zeilen{{{Table::Benutzer, ChangeKind::insert, b}},
                    {{Table::Gemeinde, ChangeKind::insert, gemeinde}},
                    {{Table::EntgeltTabelle, ChangeKind::insert, entgelt}},
                    {{Table::Dienste, ChangeKind::insert, dienst}},
                    {{Table::Gemeinde, ChangeKind::update, gemeinde},
                     {Table::Gemeinde, ChangeKind::update, gemeinde}},
                    {{Table::Dienste, ChangeKind::remove, dienst},
                     {Table::Benutzer, ChangeKind::remove, b}}}));

  // A write that changes nothing, or fails, says nothing.
  gehoert.clear();
  daten::Dienst weg;
  weg.diensteId = dienst;
  EXPECT_EQ(dienste.aendern(weg), 0);
  fs::remove(pfad);
  fs::create_directory(pfad);
  EXPECT_THROW(benutzer.einfuegen({}), db::DbError);
  EXPECT_TRUE(gehoert.empty());
}

TEST_F(DatenTest, AbmeldenWirktAuchWaehrendEinerMeldung) {
  std::vector<std::string> reihenfolge;
  daten::ChangeNotifier::Subscription zweites;
  auto erstes = database.changes().subscribe([&](const Change&) {
    reihenfolge.push_back("erstes");
    // The first listener's screen closes the second one's.
    zweites.reset();
  });
  zweites = database.changes().subscribe([&](const Change&) { reihenfolge.push_back("zweites"); });

  entgelte.einfuegen(neuesEntgelt());
  EXPECT_EQ(reihenfolge, std::vector<std::string>{"erstes"});
  erstes.reset();
  abo.reset();
  gehoert.clear();
  entgelte.einfuegen(neuesEntgelt());
  EXPECT_EQ(reihenfolge, std::vector<std::string>{"erstes"});
  EXPECT_TRUE(gehoert.empty());
}

TEST_F(DatenTest, VerknuepfteZeilenSindGetypt) {
  const std::int64_t b = benutzer.einfuegen([] {
    daten::Benutzer x;
    x.name = "Kantorin";
    return x;
  }());
  daten::Gemeinde g;
  g.name = "St. Jakob";
  g.km = "12,5";
  g.taetigseit = 20190101;
  const std::int64_t gemeinde = gemeinden.einfuegen(g);
  daten::Entgelt e = neuesEntgelt();
  e.gruppe = "D";
  e.artDesDienstes = "Trauung";
  e.stundenFaktor = 1.5;
  const std::int64_t entgelt = entgelte.einfuegen(e);
  daten::Dienst d;
  d.benutzerId = b;
  d.gemeindeId = gemeinde;
  d.entgeltId = entgelt;
  d.datumVon = 1000;
  d.datumBis = 4000;
  d.stundenGenau = 3000;
  d.km = "12,5";
  d.bemerkung = "";
  const std::int64_t dienst = dienste.einfuegen(d);

  EXPECT_EQ(dienste.anzahlFuerBenutzer(b), 1);
  const auto liste = dienste.listeFuerBenutzer(b);
  ASSERT_EQ(liste.zeilen.size(), 1u);
  EXPECT_EQ(liste.zeilen[0].diensteId, dienst);
  EXPECT_EQ(liste.zeilen[0].datumBis, 4000);
  EXPECT_EQ(liste.nutzerName, "Kantorin");
  EXPECT_EQ(liste.gemeindeNamen.at(liste.zeilen[0].gemeinde), "St. Jakob");
  EXPECT_EQ(liste.arten.at(liste.zeilen[0].art).dienstart, "Trauung");
  EXPECT_EQ(liste.arten.at(liste.zeilen[0].art).gruppe, "D");
  const auto eintrag = dienste.eintragMitNr(dienst);
  ASSERT_TRUE(eintrag);
  EXPECT_EQ(eintrag->km, "12,5");
  EXPECT_EQ(eintrag->datumBis, 4000);

  // The spreadsheet's employer statement reads no km; the report form's does.
  daten::ExportRepository exporte(database);
  EXPECT_EQ(exporte.gemeindenFuerAbrechnung(b).at(0).km, std::nullopt);
  EXPECT_EQ(exporte.gemeindenFuerFormular(b).at(0).km, "12,5");
  EXPECT_EQ(exporte.gemeindenFuerFormular(b).at(0).taetigseit, 20190101);
  EXPECT_EQ(exporte.ersterDienstFuerFormular(b).at(0).nutzerName, "Kantorin");
  EXPECT_EQ(exporte.abrechnungsDienste(b, gemeinde, 2000, std::nullopt).size(), 0u);
  EXPECT_EQ(exporte.abrechnungsDienste(b, gemeinde, 1000, 4000).at(0).stundenFaktor, 1.5);

  const daten::DienstZaehlung zahl = entgelte.anzahlDienste(entgelt);
  EXPECT_EQ(zahl.anzahl, 1);
  EXPECT_EQ(zahl.benutzerAnzahl, 1);
  entgelte.loeschenMitDiensten(entgelt);
  EXPECT_EQ(dienste.anzahlFuerBenutzer(b), 0);
  EXPECT_FALSE(dienste.eintragMitNr(dienst));
}

}  // namespace
}  // namespace orvel
