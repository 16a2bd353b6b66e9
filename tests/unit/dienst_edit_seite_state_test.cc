#include "screens/dienst_edit_seite_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "gesperrte_datenbank.h"
#include "util/kilometer.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

using State = DienstEditSeiteState;

constexpr std::int64_t kBeginn = 1'710'405'000'000;  // Thu 14 March 2024, 09:30 in Berlin
constexpr std::int64_t kEnde = kBeginn + 90 * 60 * 1000;
constexpr std::int64_t kStunde = 60 * 60 * 1000;

class DienstEditSeiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    auto c = test::verbindung();
    const auto benutzer = test::fuegeBenutzerEin(c, "Kantorin");
    gemeinde1 = test::fuegeGemeindeEin(c, "St. Jakob/SÜD");
    gemeinde2 = test::fuegeGemeindeEin(c, "Hollweide");
    entgelt1 = test::fuegeEntgeltEin(c, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
    entgelt2 = test::fuegeEntgeltEin(c, "x", "Andacht", 1.0);
    dienst = test::fuegeDienstEin(c, benutzer, gemeinde1, entgelt1, kBeginn, kEnde, "12",
                                  "Orgel stimmen");
    // Let the stored duration disagree, so that a save visibly recomputes it.
    c.execute("UPDATE Dienste SET stundenGenau = -5");
  }

  static db::Row gespeichert(std::int64_t id) {
    return test::verbindung().select("SELECT * FROM Dienste WHERE dienste_id = " +
                                     std::to_string(id))[0];
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t gemeinde1 = 0, gemeinde2 = 0, entgelt1 = 0, entgelt2 = 0, dienst = 0;
};

constexpr const char* kInfo =
    "Diensteinsatz von Kantorin\nbei St. Jakob/SÜD\nvon Do., 14. März 2024 09:30\nbis Do., 14. "
    "März 2024 11:00\nHauptgottesdienst ohne Abendmahl";

TEST_F(DienstEditSeiteTest, ZeigtDenGespeichertenEintrag) {
  State s(host, host.app, dienst);
  EXPECT_EQ(s.kopfText(), kInfo);
  EXPECT_EQ(s.gemeindeNr(), gemeinde1);
  EXPECT_EQ(s.entgeltNr(), entgelt1);
  EXPECT_EQ(s.dienstBeginn(), kBeginn);
  EXPECT_EQ(s.dienstEnde(), kEnde);
  EXPECT_EQ(s.dienstBeginnText(), "14. März 2024 09:30");
  EXPECT_EQ(s.dienstEndeText(), "14. März 2024 11:00");
  EXPECT_EQ(s.kmText(), "12");
  EXPECT_EQ(s.bemerkungText(), "Orgel stimmen");
  ASSERT_EQ(s.gemeindeListe().size(), 2u);
  EXPECT_EQ(s.gemeindeListe()[1].name, "Hollweide");
  ASSERT_EQ(s.entgelteListe().size(), 2u);
  EXPECT_EQ(s.entgeltText(0), "B | Hauptgottesdienst ohne Abendmahl");
  EXPECT_GT(host.redraws, 0);
}

// Under "Dienstbeginn": the stored begin's day in its employer's church year, as the fields
// change it; a parish without a church year shows none.
TEST_F(DienstEditSeiteTest, KirchenjahrDesBeginnsImKirchenjahrDesDienstgebers) {
  {
    auto c = test::verbindung();
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'keines' WHERE gemeinde_id = ?", {gemeinde2});
  }
  State s(host, host.app, dienst);
  EXPECT_EQ(s.kirchenjahrText(), "") << "Thursday, 14 March 2024";
  s.setDienstBeginn(kBeginn + 3 * 24 * kStunde);
  EXPECT_EQ(s.kirchenjahrText(), "Judika");
  s.waehleGemeinde(gemeinde2);
  EXPECT_EQ(s.kirchenjahrText(), "");
  s.zuruecksetzen();
  EXPECT_EQ(s.kirchenjahrText(), "");
  s.setDienstBeginn(toEpochMillis(LocalDateTime{2024, 5, 9, 10, 0}));
  s.waehleGemeinde(gemeinde1);
  EXPECT_EQ(s.kirchenjahrText(), "Christi Himmelfahrt");
}

TEST_F(DienstEditSeiteTest, VorDemLadenStehtDerPlatzhalter) {
  {
    test::GesperrteDatenbank sperre;
    State s(host, host.app, dienst);
    EXPECT_EQ(s.kopfText(), "data");
    EXPECT_EQ(s.gemeindeNr(), 0);
    EXPECT_EQ(s.entgeltNr(), 0);
  }
  EXPECT_EQ(host.snacks.size(), 3u);
  EXPECT_EQ(host.snacks.back(),
            "Der Diensteinsatz wurde nicht geladen. Die Datenbank wird gerade von einem anderen "
            "Programm benutzt.");
}

TEST_F(DienstEditSeiteTest, SpeichernOhneAenderungSchreibtDieselbenWerteUndDieDauer) {
  State s(host, host.app, dienst);
  s.speichern();
  EXPECT_EQ(host.snacks, std::vector<std::string>{"Dienst wurde geändert"});
  EXPECT_EQ(host.pops, 1);
  const db::Row row = gespeichert(dienst);
  EXPECT_EQ(row.integer("gemeinde_id"), gemeinde1);
  EXPECT_EQ(row.integer("entgelt_id"), entgelt1);
  EXPECT_EQ(row.integer("datum_von"), kBeginn);
  EXPECT_EQ(row.integer("datum_bis"), kEnde);
  EXPECT_EQ(row.integer("stundenGenau"), kEnde - kBeginn);
  EXPECT_EQ(row.text("km"), "12");
  EXPECT_EQ(row.text("bemerkung"), "Orgel stimmen");
}

TEST_F(DienstEditSeiteTest, GeaenderteFelderWerdenGespeichert) {
  State s(host, host.app, dienst);
  s.waehleGemeinde(gemeinde2);
  s.waehleEntgelt(entgelt2);
  s.setDienstBeginn(kBeginn + 3 * kStunde);
  s.setDienstEnde(kBeginn + 5 * kStunde);
  s.setKmText("12,5");
  s.setBemerkungText("");
  s.speichern();
  const db::Row row = gespeichert(dienst);
  EXPECT_EQ(row.integer("gemeinde_id"), gemeinde2);
  EXPECT_EQ(row.integer("entgelt_id"), entgelt2);
  EXPECT_EQ(row.integer("datum_von"), kBeginn + 3 * kStunde);
  EXPECT_EQ(row.integer("datum_bis"), kBeginn + 5 * kStunde);
  EXPECT_EQ(row.integer("stundenGenau"), 2 * kStunde);
  EXPECT_EQ(row.text("km"), "12,5");
  EXPECT_EQ(row.text("bemerkung"), "");
  EXPECT_EQ(host.pops, 1);
}

// Kilometres that are no number are refused under the field, and the entry stays as stored.
TEST_F(DienstEditSeiteTest, KilometerOhneZahlWerdenAbgelehnt) {
  State s(host, host.app, dienst);
  s.setKmText("zwölf");
  s.speichern();
  EXPECT_EQ(s.kmValidator(), std::optional<std::string>(Kilometer::kKeineZahl));
  EXPECT_EQ(host.pops, 0);
  EXPECT_EQ(gespeichert(dienst).text("km"), "12");
  s.setKmText("7,5");
  s.speichern();
  EXPECT_FALSE(s.kmValidator());
  EXPECT_EQ(gespeichert(dienst).text("km"), "7,5");
  EXPECT_EQ(host.pops, 1);
}

TEST_F(DienstEditSeiteTest, ZuruecksetzenStelltDenGeladenenEintragHer) {
  State s(host, host.app, dienst);
  s.waehleGemeinde(gemeinde2);
  s.waehleEntgelt(entgelt2);
  s.setDienstBeginn(std::nullopt);
  s.setDienstEnde(kEnde + kStunde);
  s.setKmText("3");
  s.setBemerkungText("anders");
  s.speichern();
  ASSERT_TRUE(s.dienstBeginnValidator());
  // The info text shows the entry as loaded, whatever the fields hold.
  EXPECT_EQ(s.kopfText(), kInfo);

  s.zuruecksetzen();
  EXPECT_EQ(s.gemeindeNr(), gemeinde1);
  EXPECT_EQ(s.entgeltNr(), entgelt1);
  EXPECT_EQ(s.dienstBeginn(), kBeginn);
  EXPECT_EQ(s.dienstEnde(), kEnde);
  EXPECT_EQ(s.kmText(), "12");
  EXPECT_EQ(s.bemerkungText(), "Orgel stimmen");
  EXPECT_FALSE(s.dienstBeginnValidator());
  EXPECT_EQ(s.kopfText(), kInfo);
  EXPECT_EQ(gespeichert(dienst).integer("stundenGenau"), -5);
}

TEST_F(DienstEditSeiteTest, GeleerterBeginnOderEndeZeigtSeineMeldungUndSchreibtNichts) {
  struct Fall {
    bool beginnLeeren, endeLeeren;
    std::optional<std::string> beginnMeldung, endeMeldung;
  };
  const Fall faelle[] = {
      {true, false, "Dienstbeginn festlegen!", std::nullopt},
      {false, true, std::nullopt, "Irgendwann muss auch einmal Schluss sein😎"},
      {true, true, "Dienstbeginn festlegen!", "Irgendwann muss auch einmal Schluss sein😎"},
  };
  for (const Fall& f : faelle) {
    State s(host, host.app, dienst);
    s.setKmText("99");
    if (f.beginnLeeren) s.setDienstBeginn(std::nullopt);
    if (f.endeLeeren) s.setDienstEnde(std::nullopt);
    s.speichern();
    EXPECT_EQ(s.dienstBeginnValidator(), f.beginnMeldung);
    EXPECT_EQ(s.dienstEndeValidator(), f.endeMeldung);
  }
  EXPECT_EQ(host.pops, 0);
  EXPECT_TRUE(host.snacks.empty());
  EXPECT_EQ(gespeichert(dienst).text("km"), "12");
}

// 24.12. 23:00 to 24.12. 00:00 would be stored as -23 hours and counted.
TEST_F(DienstEditSeiteTest, EndeVorDemBeginnWirdAbgelehnt) {
  State s(host, host.app, dienst);
  s.setDienstBeginn(kBeginn + 3 * kStunde);
  s.setDienstEnde(kBeginn + kStunde);
  s.speichern();
  EXPECT_FALSE(s.dienstBeginnValidator());
  EXPECT_EQ(s.dienstEndeValidator(),
            "Das Dienstende liegt vor dem Dienstbeginn. Bitte ein Ende nach dem Beginn wählen.");
  EXPECT_EQ(host.pops, 0);
  EXPECT_EQ(gespeichert(dienst).integer("datum_bis"), kEnde);
}

TEST_F(DienstEditSeiteTest, FehlgeschlagenesSpeichernLaesstDieSeiteOffen) {
  State s(host, host.app, dienst);
  s.setKmText("40");
  s.setBemerkungText("Konzert");
  {
    test::GesperrteDatenbank sperre;
    s.speichern();
  }
  EXPECT_EQ(host.snacks, std::vector<std::string>{
                             "Der Diensteinsatz wurde nicht geändert. Die Datenbank wird gerade "
                             "von einem anderen Programm benutzt."});
  EXPECT_EQ(host.pops, 0);
  EXPECT_EQ(s.kmText(), "40");
  EXPECT_EQ(s.bemerkungText(), "Konzert");
  EXPECT_EQ(gespeichert(dienst).text("km"), "12");
}

TEST_F(DienstEditSeiteTest, EinInzwischenGeloeschterEintragWirdNichtGeschrieben) {
  test::verbindung().execute("DELETE FROM Dienste");
  State s(host, host.app, dienst);
  EXPECT_EQ(s.kopfText(), "");
  s.setDienstBeginn(kBeginn);
  s.setDienstEnde(kEnde);
  s.speichern();
  EXPECT_EQ(host.pops, 0);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_NE(host.snacks[0], State::kGeaendert);
}

TEST_F(DienstEditSeiteTest, NachDemLadenGeloeschterEintragIstKeinErfolg) {
  State s(host, host.app, dienst);
  s.setKmText("40");
  s.setBemerkungText("Konzert");
  // A second running instance deletes the entry while this screen shows it.
  test::verbindung().execute("DELETE FROM Dienste WHERE dienste_id = ?", {dienst});
  s.speichern();
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{
                "Der Diensteinsatz ist nicht mehr vorhanden und wurde nicht geändert."});
  EXPECT_EQ(host.pops, 0);
  EXPECT_EQ(s.kmText(), "40");
  EXPECT_EQ(s.bemerkungText(), "Konzert");
}

TEST_F(DienstEditSeiteTest, FehlgeschlagenesLadenSagtDasBeimSpeichern) {
  std::optional<State> s;
  {
    test::GesperrteDatenbank sperre;
    s.emplace(host, host.app, dienst);
  }
  host.snacks.clear();
  s->setDienstBeginn(kBeginn);
  s->setDienstEnde(kEnde);
  s->speichern();
  EXPECT_EQ(host.snacks, std::vector<std::string>{"Der Diensteinsatz konnte nicht geladen werden "
                                                  "und wurde nicht geändert."});
  EXPECT_EQ(host.pops, 0);
}

// Closes without writing what the fields hold and names the stored entry to take over.
TEST_F(DienstEditSeiteTest, UebernehmenSchliesstOhneZuSchreiben) {
  State s(host, host.app, dienst);
  s.waehleGemeinde(gemeinde2);
  s.setBemerkungText("geändert");
  s.alsNeuenDienstUebernehmen();
  EXPECT_EQ(host.poppedWith, dienst);
  const db::Row row = gespeichert(dienst);
  EXPECT_EQ(row.integer("gemeinde_id"), gemeinde1);
  EXPECT_EQ(row.text("bemerkung"), "Orgel stimmen");
  EXPECT_TRUE(host.snacks.empty());
}

TEST_F(DienstEditSeiteTest, FarbenDerGruppen) {
  const std::pair<const char*, const char*> faelle[] = {
      {"A", "#9C27B0"}, {"B", "#FF9800"}, {"C", "#4CAF50"},
      {"D", "#795548"}, {"V", "#795548"}, {"a", "#795548"},
  };
  for (const auto& [gruppe, farbe] : faelle) EXPECT_EQ(State::gruppenFarbe(gruppe), farbe);
}

// The stored end, unlike the item's hours, stays when the begin moves; an emptied end follows
// the begin again. The kilometres follow another employer until typed.
TEST_F(DienstEditSeiteTest, EndeUndKilometerFolgenNurWasNichtGetipptWurde) {
  test::verbindung().execute("UPDATE Gemeinde SET km = '9,5' WHERE gemeinde_id = ?", {gemeinde2});
  State s(host, host.app, dienst);
  s.setDienstBeginn(kBeginn + kStunde);
  EXPECT_EQ(s.dienstEnde(), kEnde);
  s.waehleGemeinde(gemeinde2);
  EXPECT_EQ(s.kmText(), "9,5");
  s.setKmText("3");
  s.waehleGemeinde(gemeinde1);
  EXPECT_EQ(s.kmText(), "3");

  // A service stored with the item's own hours keeps following them.
  const std::int64_t zweiter = [&] {
    auto c = test::verbindung();
    return test::fuegeDienstEin(c, gespeichert(dienst).integer("benutzer_id"), gemeinde1, entgelt1,
                                kBeginn, kBeginn + 5 * kStunde / 2, "", "");
  }();
  State t(host, host.app, zweiter);
  t.setDienstBeginn(kBeginn + kStunde);
  EXPECT_EQ(t.dienstEnde(), kBeginn + kStunde + 5 * kStunde / 2);
  t.waehleEntgelt(entgelt2);
  EXPECT_EQ(t.dienstEnde(), kBeginn + 2 * kStunde);
}

}  // namespace
}  // namespace orvel
