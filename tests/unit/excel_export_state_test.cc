#include "screens/export/excel_export_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "gelesene_mappe.h"
#include "test_home.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename());
  std::sort(namen.begin(), namen.end());
  return namen;
}

std::string inhalt(const fs::path& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

class ExcelExportStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daten = test::ExportDaten::anlegen(host.app);
    ordner = test::freshDir("export");
  }

  // Ticks the employers of that name and gives their names in list order.
  std::vector<std::string> waehle(ExcelExportState& state, const std::vector<std::string>& namen) {
    std::vector<std::string> gewaehlt;
    for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
      if (std::find(namen.begin(), namen.end(), state.gemeindeName(i)) == namen.end()) continue;
      state.setGemeindeChecked(i, true);
      gewaehlt.push_back(state.gemeindeName(i));
    }
    return gewaehlt;
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::ExportDaten daten;
  test::FakeHost host;
  fs::path ordner;
};

TEST_F(ExcelExportStateTest, SchreibtEineTabelleJeDienstgeberImZeitraum) {
  host.app.uhr().stelle(LocalDateTime{2031, 5, 6, 12, 0});
  ExcelExportState state(host, host.app);
  const auto reihenfolge = waehle(state, {"St. Marien", "St. Jakob"});
  ASSERT_EQ(reihenfolge.size(), 2u);
  state.setDatumVon(test::ms(2024, 3, 1, 0));
  state.setDatumBis(test::ms(2024, 3, 31, 18));
  const fs::path ziel = ordner / "maerz.xlsx";
  host.saveAnswers.push_back(ziel.string());
  state.datenExportieren();

  EXPECT_EQ(host.saveTitles, std::vector<std::string>{"Dateinamen auswählen:"});
  EXPECT_EQ(host.saveNames, std::vector<std::string>{"Abrechnung 2024-03 (2 Dienstgeber).xlsx"});
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{"Excel-Datei nach " + ziel.string() + " gespeichert."});
  EXPECT_EQ(eintraege(ordner), std::vector<std::string>{"maerz.xlsx"});

  const auto mappe = test::GeleseneMappe::lesen(ziel);
  EXPECT_EQ(mappe.blattNamen(), reihenfolge);
  const auto& marien = mappe.blatt("St. Marien");
  EXPECT_EQ(marien.zelle("A1").wert, "Clara\nDomplatz 1\n12345 Sandmark");
  EXPECT_TRUE(marien.zelle("A1").umbruch) << "the three lines show only with wrapping";
  EXPECT_EQ(marien.zelle("A1").vertikal, "top");
  // The year of the services, not of the context's clock; the period is one whole month.
  EXPECT_EQ(marien.zelle("G2").zahl(), 2024);
  EXPECT_EQ(marien.zelle("G3").wert, "März");
  EXPECT_EQ(marien.zelle("A5").wert, "St. Marien");
  // Grouped by pay group, then by begin; the group-I entry counts here as any other.
  EXPECT_EQ(marien.zelle("C12").wert, "A | Hauptgottesdienst mit Abendmahl");
  EXPECT_EQ(marien.zelle("G12").zahl(), 12.5);
  EXPECT_EQ(marien.zelle("C14").wert, "B | Hauptgottesdienst ohne Abendmahl");
  EXPECT_EQ(marien.zelle("C16").wert, "I | Orgelunterricht");
  EXPECT_EQ(marien.zelle("E17").wert, "=SUM(E12:E16)");
  // The period is whole days: the entry at 18:30 on the 31st belongs to it, although the end
  // was picked at 18:00.
  const auto& jakob = mappe.blatt("St. Jakob");
  EXPECT_EQ(jakob.zelle("C13").wert, "C | Predigtgottesdienst");
  EXPECT_EQ(jakob.zelle("D14").wert, "Summe:");
  EXPECT_EQ(jakob.zelle("E14").wert, "=SUM(E12:E13)");

  // An end on the 30th leaves both out; without the end bound the next export has them.
  state.setDatumBis(test::ms(2024, 3, 30, 23, 59));
  // The services went out with the first export: each further one asks, and exports them all.
  const fs::path bisDreissigster = ordner / "bis30.xlsx";
  host.saveAnswers.push_back(bisDreissigster.string());
  host.askAnswers.push_back(1);
  state.datenExportieren();
  EXPECT_EQ(test::GeleseneMappe::lesen(bisDreissigster).blatt("St. Jakob").zelle("D12").wert,
            "Summe:");
  state.setDatumBis(std::nullopt);
  const fs::path ohneEnde = ordner / "offen.xlsx";
  host.saveAnswers.push_back(ohneEnde.string());
  host.askAnswers.push_back(1);
  state.datenExportieren();
  EXPECT_EQ(host.askButtons.size(), 2u);
  const auto offen = test::GeleseneMappe::lesen(ohneEnde).blatt("St. Jakob");
  EXPECT_EQ(offen.zelle("C13").wert, "C | Predigtgottesdienst");
  EXPECT_EQ(offen.zelle("E14").wert, "=SUM(E12:E13)");
  // The screen keeps its choices after an export.
  const auto& haken = state.gemeindeCheckedListe();
  EXPECT_EQ(std::count(haken.begin(), haken.end(), true), 2);
}

// The worker counts the statement's services done of all, and stops when cancelled; through
// the screen, "Abbrechen" while the statement is made opens no dialog and writes nothing.
TEST_F(ExcelExportStateTest, DieAbrechnungZaehltIhreDiensteUndHaeltBeimAbbrechen) {
  ExcelExportState state(host, host.app);
  waehle(state, {"St. Marien", "St. Jakob"});
  ExcelExportState::Auftrag auftrag;
  auftrag.benutzer = state.benutzerListe().front();
  for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
    if (state.gemeindeChecked(i)) auftrag.gemeinden.push_back(state.gemeindeListe()[i]);
  }
  ASSERT_EQ(auftrag.gemeinden.size(), 2u);
  auftrag.aktuellesJahr = 2024;
  std::int64_t erwartet = 0;
  {
    auto c = db::Connection::open(host.app.database().path());
    erwartet = c.select(
                    "SELECT count(*) AS n FROM Dienste WHERE benutzer_id = ? AND gemeinde_id IN "
                    "(?, ?)",
                    {daten.clara, daten.marien, daten.jakob})
                   .at(0)
                   .integer("n");
  }
  ASSERT_GT(erwartet, 2);
  Progress progress;
  const Arbeitsmappe mappe =
      ExcelExportState::mappeErstellen(host.app.database(), auftrag, progress);
  EXPECT_EQ(mappe.blattAnzahl(), 2u);
  EXPECT_EQ(progress.total(), erwartet);
  EXPECT_EQ(progress.done(), erwartet);
  Progress abgebrochen;
  abgebrochen.cancel();
  EXPECT_THROW(ExcelExportState::mappeErstellen(host.app.database(), auftrag, abgebrochen),
               Cancelled);

  host.haltArbeit = true;
  host.saveAnswers.push_back((ordner / "abrechnung.xlsx").string());
  state.datenExportieren();
  ASSERT_EQ(host.arbeit.size(), 1u);
  host.arbeit.front().progress->cancel();
  host.arbeiteEinenAuftrag();
  EXPECT_TRUE(host.arbeit.empty());
  EXPECT_TRUE(host.saveTitles.empty());
  EXPECT_EQ(host.snacks, std::vector<std::string>{"Abbruch."});
  EXPECT_TRUE(fs::is_empty(ordner));
}

TEST_F(ExcelExportStateTest, LeereWerteAndererProgrammeBleibenLeereZellen) {
  {
    // Rows as another tool may write them: no end, no pay group, no description.
    db::Connection db = test::verbindung();
    db.execute(
        "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor) "
        "VALUES (NULL, NULL, 2.0)");
    const std::int64_t ohneAlles = db.lastInsertRowId();
    db.execute("UPDATE EntgeltTabelle SET artDesDienstes = NULL WHERE entgelt_id = ?", {daten.d});
    db.execute(
        "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
        "stundenGenau, km, bemerkung) VALUES (?, ?, ?, ?, NULL, NULL, '3', NULL)",
        {daten.clara, daten.jakob, ohneAlles, test::ms(2024, 3, 2, 9)});
  }
  ExcelExportState state(host, host.app);
  waehle(state, {"St. Marien", "St. Jakob"});
  const fs::path ziel = ordner / "luecken.xlsx";
  host.saveAnswers.push_back(ziel.string());
  state.datenExportieren();
  ASSERT_EQ(host.snacks,
            std::vector<std::string>{"Excel-Datei nach " + ziel.string() + " gespeichert."});

  const auto mappe = test::GeleseneMappe::lesen(ziel);
  const auto text = [](const test::GelesenesBlatt& blatt, const std::string& zelle) {
    return blatt.hat(zelle) ? blatt.zelle(zelle).wert : std::string();
  };
  // NULL sorts before every pay group.
  const auto& jakob = mappe.blatt("St. Jakob");
  EXPECT_EQ(jakob.zelle("A12").wert, "2024-03-02");
  EXPECT_EQ(text(jakob, "C12"), "");
  EXPECT_EQ(jakob.zelle("E12").zahl(), 2.0);
  EXPECT_EQ(text(jakob, "C13"), "C | Predigtgottesdienst");
  EXPECT_EQ(text(mappe.blatt("St. Marien"), "C15"), "D");
}

TEST_F(ExcelExportStateTest, AbbruchOderUnbrauchbaresZielHinterlassenKeineDatei) {
  struct Fall {
    std::optional<std::string> ziel;  // below the folder
    std::string meldung;
  };
  const std::string nichtErstellt = "Die Excel-Datei konnte nicht erstellt werden: ";
  const std::vector<Fall> faelle = {
      {std::nullopt, "Abbruch."},
      {"fehlt/x.xlsx", nichtErstellt + "Der Ordner existiert nicht."},
      {"ordner", nichtErstellt + "Am Ziel liegt ein Ordner."},
      {"alt.xlsx/x.xlsx", nichtErstellt + "Ein Teil des Pfades ist kein Ordner."},
  };
  ExcelExportState state(host, host.app);
  waehle(state, {"St. Marien"});
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.meldung);
    const fs::path hier = test::freshDir("ziele");
    std::ofstream(hier / "alt.xlsx") << "alter Inhalt";
    fs::create_directory(hier / "ordner");
    host.snacks.clear();
    host.saveAnswers.push_back(fall.ziel ? std::optional<std::string>((hier / *fall.ziel).string())
                                         : std::nullopt);
    state.datenExportieren();
    EXPECT_EQ(host.snacks, std::vector<std::string>{fall.meldung});
    EXPECT_EQ(eintraege(hier), (std::vector<std::string>{"alt.xlsx", "ordner"}));
    EXPECT_EQ(inhalt(hier / "alt.xlsx"), "alter Inhalt");
    EXPECT_TRUE(fs::is_empty(hier / "ordner"));
  }
}

TEST_F(ExcelExportStateTest, FehlerInDenDatenZeigenSichVorDemDialog) {
  struct Fall {
    const char* name;
    std::function<void(db::Connection&)> aendern;
    std::vector<std::string> meldungsteile;
  };
  const std::vector<Fall> faelle = {
      {"km ist keine Zahl",
       [&](db::Connection& db) {
         test::fuegeDienstEin(db, daten.clara, daten.marien, daten.a, test::ms(2024, 3, 5, 10),
                              test::ms(2024, 3, 5, 11), "zwölf");
       },
       {"Export abgebrochen: ", "„zwölf“", "„St. Marien“"}},
      {"km fehlt",
       [&](db::Connection& db) { db.execute("UPDATE Dienste SET km = NULL WHERE dienste_id = 2"); },
       {"Export abgebrochen: ", "Kilometerangabe fehlt", "„St. Marien“"}},
      {"Datenbankfehler",
       [](db::Connection& db) { db.execute("DROP TABLE EntgeltTabelle"); },
       {"Export abgebrochen: Die Diensteinsätze konnten nicht gelesen werden. "}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    test::FakeHost host;
    daten = test::ExportDaten::anlegen(host.app);
    ExcelExportState state(host, host.app);
    waehle(state, {"St. Marien"});
    {
      db::Connection db = test::verbindung();
      fall.aendern(db);
    }
    host.saveAnswers.push_back((ordner / "x.xlsx").string());
    state.datenExportieren();
    ASSERT_EQ(host.snacks.size(), 1u);
    for (const std::string& teil : fall.meldungsteile) {
      EXPECT_NE(host.snacks[0].find(teil), std::string::npos) << host.snacks[0];
    }
    EXPECT_TRUE(host.saveTitles.empty());
    EXPECT_TRUE(fs::is_empty(ordner));
  }
}

// A save dialog that answers only when the test says so, as the real one does.
class SpaeterAntwortenderHost : public test::FakeHost {
 public:
  void chooseSavePath(const std::string& title, const std::string&,
                      std::function<void(std::optional<std::string>)> done) override {
    saveTitles.push_back(title);
    offen = std::move(done);
  }
  std::function<void(std::optional<std::string>)> offen;
};

TEST_F(ExcelExportStateTest, GeschlossenerBildschirmSpeichertTrotzdemOhneMeldung) {
  auto fenster = std::make_unique<SpaeterAntwortenderHost>();
  fenster->app.setAktuelleBenutzerNr(daten.clara);
  auto state = std::make_unique<ExcelExportState>(*fenster, fenster->app);
  waehle(*state, {"St. Jakob"});
  state->datenExportieren();
  ASSERT_TRUE(fenster->offen);
  auto antwort = std::move(fenster->offen);
  state.reset();
  fenster.reset();
  antwort((ordner / "spaet.xlsx").string());
  EXPECT_EQ(test::GeleseneMappe::lesen(ordner / "spaet.xlsx").blattNamen(),
            std::vector<std::string>{"St. Jakob"});
}

}  // namespace
}  // namespace orvel
