#include "screens/alle_dienste_list_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "gesperrte_datenbank.h"
#include "kirchenjahr/kirchenjahr.h"
#include "util/deutsche_datumsformate.h"
#include "util/kleinbuchstaben.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

using State = AlleDiensteListState;

constexpr std::int64_t kBeginn = 1'710'405'000'000;  // Thu 14 March 2024, 09:30 in Berlin
constexpr std::int64_t kEnde = kBeginn + 90 * 60 * 1000;
// Adding whole days keeps the clock time at 09:30 here, as the fixture's four days in mid-March
// cross no change to summer time.
constexpr std::int64_t kTag = 24 * 60 * 60 * 1000;

class AlleDiensteListTest : public ::testing::Test {
 protected:
  // Leaves six rows in Dienste, four of which the list may show; the row counts in the tests start
  // from six. `ids` is in ascending order because the rows are inserted into a fresh table, so it
  // can be compared directly with the sorted result of gezeigt.
  void SetUp() override {
    test::frischeDatenbank();
    auto c = test::verbindung();
    benutzer = test::fuegeBenutzerEin(c, "Kantorin");
    const auto anderer = test::fuegeBenutzerEin(c, "Organist");
    sued = test::fuegeGemeindeEin(c, "St. Jakob/SÜD");
    const auto hollweide = test::fuegeGemeindeEin(c, "Hollweide");
    const auto nord = test::fuegeGemeindeEin(c, "Sandmark Nord");
    const auto b = test::fuegeEntgeltEin(c, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
    const auto d = test::fuegeEntgeltEin(c, "D", "Taufe bis 30 Min.", 1.5);
    ids.push_back(test::fuegeDienstEin(c, benutzer, sued, b, kBeginn, kEnde));
    ids.push_back(test::fuegeDienstEin(c, benutzer, hollweide, d, kBeginn + kTag, kEnde + kTag));
    ids.push_back(test::fuegeDienstEin(c, benutzer, sued, d, kBeginn + 2 * kTag, kEnde + 2 * kTag));
    ids.push_back(test::fuegeDienstEin(c, benutzer, nord, b, kBeginn + 3 * kTag, kEnde + 3 * kTag));
    // Someone else's entry and one whose pay-rate item is gone are never listed.
    test::fuegeDienstEin(c, anderer, sued, b, kBeginn, kEnde);
    test::fuegeDienstEin(c, benutzer, sued, 999, kBeginn, kEnde);
    host.app.setAktuelleBenutzerNr(benutzer);
  }

  // The list keeps the database's order, which the query leaves to SQLite; compare as sets.
  static std::vector<std::int64_t> gezeigt(const State& s) {
    std::vector<std::int64_t> result = inReihenfolge(s);
    std::sort(result.begin(), result.end());
    return result;
  }
  static std::vector<std::int64_t> inReihenfolge(const State& s) {
    std::vector<std::int64_t> result;
    for (std::size_t i = 0; i < s.shownCount(); ++i) result.push_back(s.dienstId(i));
    return result;
  }
  // What the view does when scrolled to the end again and again: every row comes.
  static void bisZumEnde(State& s) {
    for (;;) {
      s.zeigeBis(s.shownCount());
      if (!s.weitereNoetig()) return;
      s.weitereLaden();
    }
  }
  static std::size_t position(const State& s, std::int64_t id) {
    const std::vector<std::int64_t> reihe = inReihenfolge(s);
    return static_cast<std::size_t>(std::find(reihe.begin(), reihe.end(), id) - reihe.begin());
  }

  // Declared before the host so that the time zone is already set when the host is built; the
  // expected card texts are Berlin times.
  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t benutzer = 0;
  std::int64_t sued = 0;
  std::vector<std::int64_t> ids;
};

// Opened for a first frame without rows: nothing read and nothing "not found" yet; a search
// typed before the rows arrive narrows them when they do.
TEST_F(AlleDiensteListTest, SpaeterGeladenGiltDieSchonGetippteSuche) {
  State s(host, host.app, State::SpaeterLaden{});
  EXPECT_FALSE(s.geladen());
  EXPECT_EQ(s.shownCount(), 0u);
  EXPECT_EQ(s.titel(), "");
  EXPECT_EQ(host.redraws, 0);

  // Typing alone must not start the read: the list stays empty and not loaded until ersteLadung,
  // which then applies the stored text.
  s.setSuchText("süd");
  EXPECT_EQ(s.shownCount(), 0u);
  EXPECT_FALSE(s.geladen());
  s.ersteLadung();
  EXPECT_TRUE(s.geladen());
  EXPECT_EQ(gezeigt(s), (std::vector<std::int64_t>{ids[0], ids[2]}));
  EXPECT_EQ(s.titel(), "Kantorin");
  EXPECT_TRUE(host.snacks.empty());

  // Without a search text all rows come, as when the list opens at once.
  State ohneSuche(host, host.app, State::SpaeterLaden{});
  ohneSuche.ersteLadung();
  EXPECT_EQ(gezeigt(ohneSuche), ids);
}

TEST_F(AlleDiensteListTest, ZeigtDieEintraegeDesAktuellenBenutzers) {
  State s(host, host.app);
  EXPECT_EQ(gezeigt(s), ids);
  EXPECT_EQ(s.titel(), "Kantorin");
  const std::size_t erster = position(s, ids[0]);
  EXPECT_EQ(s.cardTitle(erster), "B Hauptgottesdienst ohne Abendmahl\nSt. Jakob/SÜD");
  EXPECT_EQ(s.cardSubtitle(erster), "Do., 14. März 2024 09:30\nDo., 14. März 2024 11:00\n");
  const std::size_t zweiter = position(s, ids[1]);
  EXPECT_EQ(s.cardTitle(zweiter), "D Taufe bis 30 Min.\nHollweide");
  EXPECT_EQ(s.cardSubtitle(zweiter), "Fr., 15. März 2024 09:30\nFr., 15. März 2024 11:00\n");
}

// Covers a user number without entries and no user at all; both must give an empty list and not an
// error.
TEST_F(AlleDiensteListTest, OhneEintraegeBleibenTitelUndListeLeer) {
  for (std::optional<std::int64_t> nutzer :
       {std::optional<std::int64_t>(9999), std::optional<std::int64_t>()}) {
    host.app.setAktuelleBenutzerNr(nutzer);
    State s(host, host.app);
    EXPECT_TRUE(s.istLeer());
    EXPECT_EQ(s.shownCount(), 0u);
    EXPECT_EQ(s.titel(), "");
  }
  EXPECT_EQ(std::string(State::kLeerText), "Dienststell/Gemeinde nicht gefunden");
}

TEST_F(AlleDiensteListTest, SucheFindetTeiltexteOhneRuecksichtAufGrossUndKlein) {
  State s(host, host.app);
  // The unfiltered order serves as the reference for the order of the hits below.
  const std::vector<std::int64_t> alle = inReihenfolge(s);
  struct Fall {
    const char* suche;
    std::vector<std::size_t> treffer;  // positions in ids
  };
  // Only the employer's name is searched: "a" does not find Hollweide, although its entry is a
  // "Taufe". Umlauts match regardless of case, but "sud" does not find "SÜD", and a doubled blank
  // is not treated as one.
  const std::vector<Fall> faelle = {
      {"süd", {0, 2}}, {"SÜD", {0, 2}},    {"Süd", {0, 2}},  {"jakob/s", {0, 2}},
      {"WEIDE", {1}},  {"nord", {3}},      {"a", {0, 2, 3}}, {"Sandmark  Nord", {}},
      {"sud", {}},     {"", {0, 1, 2, 3}},
  };
  // One state serves all cases, so each search has to start from the full list; narrowing the
  // previous hits would leave "nord" empty after "WEIDE".
  for (const Fall& f : faelle) {
    s.setSuchText(f.suche);
    std::vector<std::int64_t> erwartet;
    for (std::size_t i : f.treffer) erwartet.push_back(ids[i]);
    // binary_search below needs the expected ids sorted.
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(gezeigt(s), erwartet) << f.suche;
    // The hits keep the order of the full list.
    std::vector<std::int64_t> teilfolge;
    std::copy_if(alle.begin(), alle.end(), std::back_inserter(teilfolge), [&](std::int64_t id) {
      return std::binary_search(erwartet.begin(), erwartet.end(), id);
    });
    EXPECT_EQ(inReihenfolge(s), teilfolge) << f.suche;
    EXPECT_EQ(s.istLeer(), f.treffer.empty()) << f.suche;
    // The title depends on the shown rows, so a search without hits empties it as well.
    EXPECT_EQ(s.titel(), f.treffer.empty() ? "" : "Kantorin") << f.suche;
  }
}

TEST_F(AlleDiensteListTest, LoeschenFragtMitTypografischenAnfuehrungszeichen) {
  State s(host, host.app);
  s.setSuchText("süd");
  host.confirmAnswers.push_back(true);
  // The index is the position among the two hits for "süd", not in the full list.
  s.loeschen(position(s, ids[0]));

  ASSERT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(host.dialogTitles[0], "Soll der Diensteinsatz gelöscht werden?");
  EXPECT_EQ(host.dialogContents[0],
            "Der Diensteinsatz\n„Hauptgottesdienst ohne Abendmahl“\nvom Do., 14. März 2024 "
            "09:30\nbis Do., 14. März 2024 11:00 in\nSt. Jakob/SÜD\nwird entfernt.\n\nDirekt "
            "danach lässt sich das Löschen mit „Rückgängig“ oder Strg+Z zurücknehmen.");
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{"Diensteintrag „Hauptgottesdienst ohne Abendmahl“ von der "
                                     "Kirchengemeinde St. Jakob/SÜD wurde gelöscht."});
  // Reloaded and filtered again with the search text.
  EXPECT_EQ(gezeigt(s), std::vector<std::int64_t>{ids[2]});
  auto c = test::verbindung();
  EXPECT_TRUE(
      c.select("SELECT * FROM Dienste WHERE dienste_id = " + std::to_string(ids[0])).empty());
  EXPECT_EQ(test::zaehle(c, "Dienste"), 5);
}

TEST_F(AlleDiensteListTest, AbbruchLoeschtNichts) {
  State s(host, host.app);
  // No answer was prepared, which the fake host treats as a refusal.
  s.loeschen(1);
  EXPECT_EQ(host.snacks, std::vector<std::string>{"Abbruch"});
  EXPECT_EQ(gezeigt(s), ids);
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 6);
}

TEST_F(AlleDiensteListTest, FehlgeschlagenesLoeschenAendertNichts) {
  State s(host, host.app);
  s.setSuchText("süd");
  host.confirmAnswers.push_back(true);
  {
    // The lock lasts only for this block. It must be gone before the checks, which open the
    // database themselves.
    test::GesperrteDatenbank sperre;
    s.loeschen(0);
  }
  EXPECT_EQ(host.snacks, std::vector<std::string>{
                             "Der Diensteinsatz wurde nicht gelöscht. Die Datenbank wird gerade "
                             "von einem anderen Programm benutzt."});
  EXPECT_EQ(gezeigt(s), (std::vector<std::int64_t>{ids[0], ids[2]}));
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 6);
}

TEST_F(AlleDiensteListTest, NachDemBearbeitenStehenAlleZeilenDaTrotzSuchtext) {
  State s(host, host.app);
  s.setSuchText("nord");
  ASSERT_EQ(s.shownCount(), 1u);
  s.bearbeiten(0);
  EXPECT_EQ(host.pushed, std::vector<Route>{routen::kDienstEditSeite});
  EXPECT_EQ(host.pushedArguments.back(), ids[3]);

  // The edit screen saves through the repository, as every screen does.
  daten::DienstRepository dienste(host.app.database());
  daten::Dienst geaendert = *dienste.dienstMitNr(ids[3]);
  geaendert.gemeindeId = sued;
  ASSERT_EQ(dienste.aendern(geaendert), 1);
  host.closePushed();
  EXPECT_EQ(s.suchText(), "nord");
  EXPECT_EQ(gezeigt(s), ids);
  EXPECT_EQ(s.cardTitle(position(s, ids[3])), "B Hauptgottesdienst ohne Abendmahl\nSt. Jakob/SÜD");
  // The next keystroke filters again.
  s.setSuchText("nor");
  EXPECT_TRUE(s.istLeer());
}

TEST_F(AlleDiensteListTest, BearbeitenNurSolangeDieListeOffenIst) {
  State s(host, host.app);
  // Stands for a list that has been closed in the meantime: no edit screen may be opened from it.
  host.mounted = false;
  s.bearbeiten(0);
  EXPECT_TRUE(host.pushed.empty());
}

// From the card's menu, or from the edit screen opened from it, the list closes and hands the
// entry to the main screen.
TEST_F(AlleDiensteListTest, UebernehmenGibtDenEintragAnDieHauptseite) {
  {
    State s(host, host.app);
    s.setSuchText("nord");
    s.alsNeuenDienstUebernehmen(0);
    EXPECT_EQ(host.poppedWith, ids[3]);
    EXPECT_EQ(host.pops, 1);
  }
  // A second host, because the first has already counted a pop. Here the edit screen closes with
  // the entry's id, and the list must pass it on by closing itself, exactly once. Neither way
  // writes to the database, so six rows remain.
  test::FakeHost h;
  h.app.setAktuelleBenutzerNr(benutzer);
  State s(h, h.app);
  s.setSuchText("nord");
  s.bearbeiten(0);
  h.closePushed(ids[3]);
  EXPECT_EQ(h.poppedWith, ids[3]);
  EXPECT_EQ(h.pops, 1);
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 6);
}

// The card's last line names the begin's Sunday or feast in its employer's church year, and the
// search finds a service by that name as by its employer's.
TEST_F(AlleDiensteListTest, KirchenjahrAufDerKarteUndInDerSuche) {
  const auto um = [](int monat, int tag, int stunde) {
    return toEpochMillis(LocalDateTime{2024, monat, tag, stunde, 0});
  };
  std::vector<std::int64_t> neu;
  {
    auto c = test::verbindung();
    const auto christus = test::fuegeGemeindeEin(c, "Christuskirche");
    const auto ludgeri = test::fuegeGemeindeEin(c, "St. Ludgeri");
    const auto konzerthaus = test::fuegeGemeindeEin(c, "Konzerthaus");
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE gemeinde_id = ?", {ludgeri});
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'keines' WHERE gemeinde_id = ?", {konzerthaus});
    const auto art = test::fuegeEntgeltEin(c, "A", "Gottesdienst", 3.0);
    for (const auto& [gemeinde, beginn] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {christus, um(12, 1, 10)},    // 0: 1. Advent
             {christus, um(12, 8, 10)},    // 1: 2. Advent
             {christus, um(12, 24, 16)},   // 2: Christvesper
             {christus, um(12, 3, 19)},    // 3: a Tuesday
             {ludgeri, um(12, 1, 10)},     // 4: 1. Adventssonntag
             {ludgeri, um(12, 9, 18)},     // 5: Mariä Empfängnis, moved from the Sunday
             {konzerthaus, um(12, 1, 17)}  // 6: no church year
         }) {
      neu.push_back(test::fuegeDienstEin(c, benutzer, gemeinde, art, beginn, beginn + 3600000));
    }
  }
  State s(host, host.app);
  const auto letzteZeile = [&](std::int64_t id) {
    const std::string text = s.cardSubtitle(position(s, id));
    return text.substr(text.rfind('\n') + 1);
  };
  const std::vector<std::string> namen = {
      "1. Advent",        "2. Advent", "Heiligabend (Christvesper)", "", "1. Adventssonntag",
      "Mariä Empfängnis", ""};
  for (std::size_t i = 0; i < neu.size(); ++i) EXPECT_EQ(letzteZeile(neu[i]), namen[i]) << i;
  EXPECT_EQ(s.cardSubtitle(position(s, neu[0])),
            "So., 1. Dez. 2024 10:00\nSo., 1. Dez. 2024 11:00\n1. Advent");
  // The fixture's Sunday, 17 March 2024, in the Protestant year of its employer.
  EXPECT_EQ(letzteZeile(ids[3]), "Judika");

  struct Fall {
    const char* suche;
    std::vector<std::int64_t> treffer;
  };
  const std::vector<Fall> faelle = {
      {"Advent", {neu[0], neu[1], neu[4]}},
      {"adventssonntag", {neu[4]}},
      {"CHRISTVESPER", {neu[2]}},
      {"empfängnis", {neu[5]}},
      // The employer's name still finds all of its services, with and without a name.
      {"christus", {neu[0], neu[1], neu[2], neu[3]}},
      {"judika", {ids[3]}},
      {"konzert", {neu[6]}},
  };
  for (const Fall& f : faelle) {
    s.setSuchText(f.suche);
    std::vector<std::int64_t> erwartet = f.treffer;
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(gezeigt(s), erwartet) << f.suche;
  }
  // A parish that changes its church year shows and finds the other names at once.
  {
    auto c = test::verbindung();
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE name = 'Christuskirche'");
  }
  s.diensteListe();
  s.setSuchText("advent");
  EXPECT_EQ(gezeigt(s), (std::vector<std::int64_t>{neu[0], neu[1], neu[4]}));
  EXPECT_EQ(letzteZeile(neu[1]), "2. Adventssonntag");
}

TEST_F(AlleDiensteListTest, ZwanzigtausendEintraegeLassenSichFiltern) {
  {
    auto c = test::verbindung();
    db::Transaction t(c);
    auto insert = c.prepare(
        "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
        "stundenGenau, km, bemerkung) SELECT ?, gemeinde_id, 1, ?, ?, 0, '', '' FROM Gemeinde "
        "WHERE gemeinde_id = 1 + (? % 3)");
    for (std::int64_t i = 0; i < 20'000; ++i) {
      insert.execute({benutzer, kBeginn + i * kTag / 4, kEnde + i * kTag / 4, i});
    }
    t.commit();
  }
  State s(host, host.app);
  bisZumEnde(s);
  ASSERT_EQ(s.shownCount(), 20'004u);
  s.setSuchText("süd");
  bisZumEnde(s);
  // Every third new row, plus the two of the fixture.
  EXPECT_EQ(s.shownCount(), 6'667u + 2u);
  for (std::size_t i = 0; i < s.shownCount(); i += 1000) {
    EXPECT_EQ(s.cardTitle(i).substr(s.cardTitle(i).rfind('\n')), "\nSt. Jakob/SÜD");
  }
  s.setSuchText("");
  bisZumEnde(s);
  EXPECT_EQ(s.shownCount(), 20'004u);
}

// Newest first across employers and months, the same begin by the newer entry first, with a
// heading above the first card of each month; a search keeps the order and finds its own
// headings.
TEST_F(AlleDiensteListTest, NeuesteZuerstMitEinerUeberschriftJeMonat) {
  std::int64_t dez1 = 0, dez2 = 0, jan = 0, gleich = 0;
  {
    auto c = test::verbindung();
    const auto e =
        c.select("SELECT entgelt_id FROM EntgeltTabelle LIMIT 1")[0].integer("entgelt_id");
    const auto hollweide =
        c.select("SELECT gemeinde_id FROM Gemeinde WHERE name = 'Hollweide'")[0].integer(
            "gemeinde_id");
    const auto ms = [](int j, int m, int t, int h) { return toEpochMillis({j, m, t, h, 0}); };
    jan = test::fuegeDienstEin(c, benutzer, sued, e, ms(2027, 1, 6, 10), ms(2027, 1, 6, 11));
    dez1 =
        test::fuegeDienstEin(c, benutzer, hollweide, e, ms(2026, 12, 24, 23), ms(2026, 12, 25, 1));
    dez2 = test::fuegeDienstEin(c, benutzer, sued, e, ms(2026, 12, 1, 0), ms(2026, 12, 1, 1));
    gleich =
        test::fuegeDienstEin(c, benutzer, hollweide, e, ms(2026, 12, 1, 0), ms(2026, 12, 1, 2));
  }
  State s(host, host.app);
  EXPECT_EQ(inReihenfolge(s),
            (std::vector<std::int64_t>{jan, dez1, gleich, dez2, ids[3], ids[2], ids[1], ids[0]}));
  EXPECT_EQ(s.monatsKoepfe(), (std::vector<std::size_t>{0, 1, 4}));
  EXPECT_EQ(s.monatsUeberschrift(0), "Januar 2027");
  EXPECT_EQ(s.monatsUeberschrift(1), "Dezember 2026");
  EXPECT_EQ(s.monatsUeberschrift(4), "März 2024");

  s.setSuchText("hollweide");
  EXPECT_EQ(inReihenfolge(s), (std::vector<std::int64_t>{dez1, gleich, ids[1]}));
  EXPECT_EQ(s.monatsKoepfe(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(s.monatsUeberschrift(2), "März 2024");
  s.setSuchText("");
  EXPECT_EQ(s.monatsKoepfe(), (std::vector<std::size_t>{0, 1, 4}));
}

// Many rows of a few begins each, across the turn of the church year, Christmas Eve's hours,
// Easter and the change to summer time: some of them the other user's, some without their
// pay-rate item, so that pages end inside a run of equal begins and on rows not listed.
class GrosseListeTest : public AlleDiensteListTest {
 protected:
  void SetUp() override {
    AlleDiensteListTest::SetUp();
    auto c = test::verbindung();
    const auto hollweide =
        c.select("SELECT gemeinde_id FROM Gemeinde WHERE name = 'Hollweide'")[0].integer(
            "gemeinde_id");
    const auto ludgeri = test::fuegeGemeindeEin(c, "St. Ludgeri");
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE gemeinde_id = ?", {ludgeri});
    const auto e =
        c.select("SELECT entgelt_id FROM EntgeltTabelle LIMIT 1")[0].integer("entgelt_id");
    const auto anderer =
        c.select("SELECT benutzer_id FROM Benutzer WHERE name = 'Organist'")[0].integer(
            "benutzer_id");
    const std::int64_t anfang = toEpochMillis({2023, 11, 20, 8, 0});
    db::Transaction t(c);
    for (int i = 0; i < 1'100; ++i) {
      // Every seven hours, three services at the same begin.
      const std::int64_t von = anfang + (i / 3) * 7 * 60 * 60 * 1000LL;
      const std::int64_t gemeinden[] = {sued, hollweide, ludgeri};
      const std::int64_t wer = i % 17 == 0 ? anderer : benutzer;
      const std::int64_t item = i % 23 == 0 ? 999 : e;
      test::fuegeDienstEin(c, wer, gemeinden[i % 3], item, von, von + 3'600'000);
    }
    t.commit();
  }

  // The whole list as one read gives it, and what a search must find in it.
  std::vector<std::int64_t> erwartet(const std::string& suche) {
    daten::DienstRepository dienste(host.app.database());
    const daten::DienstListe alle = dienste.listeFuerBenutzer(benutzer);
    std::vector<std::int64_t> ids;
    for (const daten::DienstListe::Zeile& z : alle.zeilen) {
      const std::string gemeinde = kleinbuchstaben(alle.gemeindeNamen[z.gemeinde]);
      const std::string tag = kleinbuchstaben(
          kirchenjahr::kirchenjahrTagText(alle.gemeindeTraditionen[z.gemeinde], z.datumVon));
      if (suche.empty() || gemeinde.find(suche) != std::string::npos ||
          tag.find(suche) != std::string::npos) {
        ids.push_back(z.diensteId);
      }
    }
    return ids;
  }
};

// Read in pages, the list is the one read at once, in the same order.
TEST_F(GrosseListeTest, SeitenweiseGelesenWieAufEinmal) {
  daten::DienstRepository dienste(host.app.database());
  const std::vector<std::int64_t> alle = erwartet("");
  ASSERT_GT(alle.size(), 3 * State::kSeite);
  for (std::size_t seite : {std::size_t{1}, std::size_t{7}, State::kSeite}) {
    daten::DienstListe liste = dienste.listeBeginnen(benutzer, seite);
    EXPECT_EQ(liste.nutzerName, "Kantorin");
    while (!liste.stand.amEnde) dienste.listeWeiterlesen(liste, seite);
    std::vector<std::int64_t> ids;
    for (const auto& z : liste.zeilen) ids.push_back(z.diensteId);
    EXPECT_EQ(ids, alle) << seite;
  }
}

// Opening reads a page; scrolling near its end reads the next one, and the month headings
// run on across the join as if the whole list had been read.
TEST_F(GrosseListeTest, SeitenKommenBeimBlaetternMitIhrenMonatskoepfen) {
  State s(host, host.app);
  const std::size_t erste = s.shownCount();
  EXPECT_GE(erste, State::kSeite);
  EXPECT_LT(erste, 2 * State::kSeite);
  EXPECT_FALSE(s.vollstaendig());
  s.zeigeBis(10);
  EXPECT_FALSE(s.weitereNoetig());
  s.zeigeBis(erste - 10);
  ASSERT_TRUE(s.weitereNoetig());
  s.weitereLaden();
  EXPECT_GE(s.shownCount(), erste - 10 + State::kSeite);
  bisZumEnde(s);
  EXPECT_TRUE(s.vollstaendig());
  EXPECT_EQ(inReihenfolge(s), erwartet(""));

  std::vector<std::size_t> koepfe;
  std::string vorher;
  for (std::size_t i = 0; i < s.shownCount(); ++i) {
    const std::optional<LocalDateTime> t = fromEpochMillis(
        daten::DienstRepository(host.app.database()).dienstMitNr(s.dienstId(i))->datumVon.value());
    const std::string monat = monatUndJahr(t->year, t->month);
    if (monat != vorher) koepfe.push_back(i);
    vorher = monat;
  }
  EXPECT_EQ(s.monatsKoepfe(), koepfe);
  for (std::size_t k : koepfe) EXPECT_FALSE(s.monatsUeberschrift(k).empty());
}

// A search reads on until it has a page of results or the end, and finds what a search over
// the whole list finds: employers and the church year's names by day and hour.
TEST_F(GrosseListeTest, SucheFindetAuchInNochNichtGelesenenSeiten) {
  State s(host, host.app);
  for (const std::string suche :
       {"hollweide", "advent", "christvesper", "christnacht", "heilige nacht", "osternacht",
        "karsamstag", "ostern", "jakob", "gibt es nicht"}) {
    s.setSuchText(suche);
    bisZumEnde(s);
    EXPECT_EQ(inReihenfolge(s), erwartet(kleinbuchstaben(suche))) << suche;
  }
  // Nothing found: every row was read, and the view may say so.
  EXPECT_TRUE(s.istLeer());
  EXPECT_TRUE(s.vollstaendig());
  EXPECT_FALSE(s.weitereNoetig());
  // The rows were read once; a search that has matches beyond the first page shows a page of
  // them right with the keystroke.
  s.setSuchText("süd");
  EXPECT_GE(s.shownCount(), State::kSeite);
}

// A write announced while far down the list loads again as far as was read, so the cards in
// view stay where they are.
TEST_F(GrosseListeTest, NeuLadenNachEinerAenderungBehaeltDieGeleseneStrecke) {
  State s(host, host.app);
  s.zeigeBis(State::kSeite);
  s.weitereLaden();
  s.zeigeBis(2 * State::kSeite);
  s.weitereLaden();
  const std::size_t gezeigtVorher = s.shownCount();
  ASSERT_GE(gezeigtVorher, 2 * State::kSeite);
  const std::int64_t unten = s.dienstId(gezeigtVorher - 1);
  daten::DienstRepository dienste(host.app.database());
  daten::Dienst d = *dienste.dienstMitNr(unten);
  d.bemerkung = "verlegt";
  dienste.aendern(d);
  EXPECT_GE(s.shownCount(), gezeigtVorher);
  EXPECT_EQ(s.dienstId(gezeigtVorher - 1), unten);
}

}  // namespace
}  // namespace orvel
