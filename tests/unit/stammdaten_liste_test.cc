#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datenbank_sperre.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/benutzer/benutzer_seite_state.h"
#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "screens/dienstgeber/dienstgeber_seite_state.h"
#include "screens/entgelttabelle/entgelt_tabelle_seite_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "util/deutsche_zahlen.h"
#include "util/zeit.h"

using namespace orvel;

namespace {

const std::string kSchluss =
    "\n\nDirekt danach lässt sich das Löschen mit „Rückgängig“ oder Strg+Z zurücknehmen.";
const std::string kWarnung = "!!\u26A0\uFE0F\u26A0\uFE0F";

// One of the three lists, with what a test needs to know about its table.
struct ListenArt {
  const char* name;
  std::function<std::unique_ptr<StammdatenListeState>(test::FakeHost&)> erzeugen;
  const char* tabelle;
  const char* idSpalte;
  const char* defaultSpalte;
  // Inserts a row whose name (or description) is the given text.
  std::function<std::int64_t(db::Connection&, const std::string&, int)> einfuegen;
  std::function<std::string(const std::string&)> defaultMeldung;
  const char* dienstSpalte;
  Route addRoute;
  Route editRoute;
  // How a write to the table is announced.
  daten::Table table;
};

std::ostream& operator<<(std::ostream& os, const ListenArt& art) { return os << art.name; }

const ListenArt kBenutzer{
    "Benutzer",
    [](test::FakeHost& h) { return std::make_unique<BenutzerSeiteState>(h, h.app.database()); },
    "Benutzer",
    "benutzer_id",
    "benutzer_default",
    [](db::Connection& c, const std::string& n, int d) { return test::fuegeBenutzerEin(c, n, d); },
    [](const std::string& n) {
      return "Der Benutzer " + n +
             " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
    },
    "benutzer_id",
    routen::kAddBenutzer,
    routen::kEditBenutzer,
    daten::Table::Benutzer};

const ListenArt kDienstgeber{
    "Dienstgeber",
    [](test::FakeHost& h) { return std::make_unique<DienstgeberSeiteState>(h, h.app.database()); },
    "Gemeinde",
    "gemeinde_id",
    "gemeindedefault",
    [](db::Connection& c, const std::string& n, int d) {
      return test::fuegeGemeindeEin(c, n, "12", "", d);
    },
    [](const std::string& n) {
      return "Die Gemeinde/ Der Dienstgeber " + n +
             " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
    },
    "gemeinde_id",
    routen::kAddGemeinde,
    routen::kEditGemeinde,
    daten::Table::Gemeinde};

const ListenArt kEntgelt{
    "Entgelt",
    [](test::FakeHost& h) {
      return std::make_unique<EntgeltTabelleSeiteState>(h, h.app.database());
    },
    "EntgeltTabelle",
    "entgelt_id",
    "entgeltDefault",
    [](db::Connection& c, const std::string& n, int d) {
      return test::fuegeEntgeltEin(c, "B", n, 1.5, d);
    },
    [](const std::string& n) {
      return "Der Vergütungssatz B | " + n +
             " wird auf der Seite zur Erfassung der Diensteinsätze vorausgewählt angezeigt.";
    },
    "entgelt_id",
    routen::kAddEntgelttabelle,
    routen::kEditEntgelttabelle,
    daten::Table::EntgeltTabelle};

class ListenTest : public ::testing::Test {
 protected:
  void SetUp() override { test::frischeDatenbank(); }

  std::vector<std::int64_t> markierte(const ListenArt& art) {
    auto c = test::verbindung();
    std::vector<std::int64_t> ids;
    for (const auto& z : c.select(std::string("SELECT * FROM ") + art.tabelle + " WHERE " +
                                  art.defaultSpalte + " = 1")) {
      ids.push_back(z.integer(art.idSpalte));
    }
    return ids;
  }

  test::FakeHost host;
};

// The services hang off the row under test; the partner rows exist so that the entry is
// complete, and the count of users is what the delete dialog reports.
struct Dienstgeflecht {
  std::int64_t benutzer[3];
  std::int64_t gemeinde[2];
  std::int64_t entgelt[2];
};

Dienstgeflecht partnerAnlegen(db::Connection& c) {
  Dienstgeflecht g{};
  for (int i = 0; i < 3; ++i) g.benutzer[i] = test::fuegeBenutzerEin(c, "P" + std::to_string(i));
  for (int i = 0; i < 2; ++i) g.gemeinde[i] = test::fuegeGemeindeEin(c, "G" + std::to_string(i));
  for (int i = 0; i < 2; ++i) g.entgelt[i] = test::fuegeEntgeltEin(c, "C", "E", 1.0);
  return g;
}

class AlleListen : public ListenTest, public ::testing::WithParamInterface<ListenArt> {};

TEST_P(AlleListen, DefaultWandertUndVerschwindetBeimZweitenKlickOhneMeldung) {
  const ListenArt& art = GetParam();
  std::int64_t a, b;
  {
    auto c = test::verbindung();
    a = art.einfuegen(c, "Erster", 1);
    b = art.einfuegen(c, "Zweiter", 0);
    art.einfuegen(c, "Dritter", 0);
  }
  auto state = art.erzeugen(host);
  state->initState();
  ASSERT_EQ(state->anzahl(), 3u);
  EXPECT_TRUE(state->istDefault(0));
  EXPECT_FALSE(state->istDefault(1));
  EXPECT_EQ(markierte(art), std::vector<std::int64_t>{a});

  state->kastenGeklickt(1);
  EXPECT_EQ(markierte(art), std::vector<std::int64_t>{b});
  EXPECT_EQ(host.snacks, std::vector<std::string>{art.defaultMeldung("Zweiter")});
  // The list was reloaded and shows the move.
  EXPECT_FALSE(state->istDefault(0));
  EXPECT_TRUE(state->istDefault(1));

  state->kastenGeklickt(1);
  EXPECT_TRUE(markierte(art).empty());
  EXPECT_EQ(host.snacks.size(), 1u);
  EXPECT_FALSE(state->istDefault(1));
}

// An empty list says in one sentence what is missing and what the plus button does; the
// sentence goes with the first row.
TEST_P(AlleListen, LeereListeSagtWasFehltUndWasPlusTut) {
  const ListenArt& art = GetParam();
  auto state = art.erzeugen(host);
  state->initState();
  const auto leer = state->leerText();
  ASSERT_TRUE(leer.has_value());
  EXPECT_NE(leer->find("Noch "), std::string::npos) << *leer;
  EXPECT_NE(leer->find("„+“"), std::string::npos) << *leer;
  EXPECT_NE(leer->find("Formular"), std::string::npos) << *leer;
  EXPECT_EQ(leer->find('.'), leer->size() - 1) << "one sentence: " << *leer;
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, "Erste", 0);
  }
  host.app.database().changes().notify({art.table, {id}});
  ASSERT_EQ(state->anzahl(), 1u);
  EXPECT_FALSE(state->leerText().has_value());
}

TEST_P(AlleListen, NurDerWertEinsIstDefault) {
  const ListenArt& art = GetParam();
  {
    auto c = test::verbindung();
    art.einfuegen(c, "Null", 0);
    art.einfuegen(c, "Eins", 1);
    art.einfuegen(c, "Zwei", 2);
  }
  auto state = art.erzeugen(host);
  state->initState();
  EXPECT_EQ(state->kastenZustand(0), StammdatenListeState::Kasten::geloescht);
  EXPECT_EQ(state->kastenZustand(1), StammdatenListeState::Kasten::angehakt);
  EXPECT_EQ(state->kastenZustand(2), StammdatenListeState::Kasten::geloescht);
}

TEST_P(AlleListen, PlusOeffnetOhneUndStiftMitNummerUndDieListeFolgtIhrerTabelle) {
  const ListenArt& art = GetParam();
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, "Vorher", 0);
  }
  auto state = art.erzeugen(host);
  state->initState();

  state->hinzufuegen();
  state->bearbeiten(0);
  EXPECT_EQ(host.pushed, (std::vector<Route>{art.addRoute, art.editRoute}));
  EXPECT_EQ(host.pushedArguments, (std::vector<std::optional<std::int64_t>>{std::nullopt, id}));

  // The form's save is announced on the database: the list loads again while the form is
  // still open, and closing the form has nothing left to do.
  std::int64_t neu;
  {
    auto c = test::verbindung();
    neu = art.einfuegen(c, "Neu", 0);
  }
  EXPECT_EQ(state->anzahl(), 1u);
  host.app.database().changes().notify({art.table, {neu}});
  EXPECT_EQ(state->anzahl(), 2u);
  // A write to another table is none of its business.
  {
    auto c = test::verbindung();
    neu = art.einfuegen(c, "Noch einer", 0);
  }
  host.app.database().changes().notify({daten::Table::Dienste, {}});
  EXPECT_EQ(state->anzahl(), 2u);
  host.closePushed();
  EXPECT_EQ(state->anzahl(), 2u);
  host.app.database().changes().notify({art.table, {neu}});
  EXPECT_EQ(state->anzahl(), 3u);
}

TEST_P(AlleListen, LoeschenEntferntZeileUndAlleIhreDiensteAllerBenutzer) {
  const ListenArt& art = GetParam();
  std::int64_t weg, bleibt;
  {
    auto c = test::verbindung();
    weg = art.einfuegen(c, "Weg", 0);
    bleibt = art.einfuegen(c, "Bleibt", 0);
    const Dienstgeflecht g = partnerAnlegen(c);
    // Two entries of two users on the row to delete, one on the other row.
    for (int i = 0; i < 3; ++i) {
      std::int64_t ziel = i < 2 ? weg : bleibt;
      std::int64_t benutzer = g.benutzer[i % 2], gemeinde = g.gemeinde[0], entgelt = g.entgelt[0];
      if (std::string(art.dienstSpalte) == "benutzer_id") benutzer = ziel;
      if (std::string(art.dienstSpalte) == "gemeinde_id") gemeinde = ziel;
      if (std::string(art.dienstSpalte) == "entgelt_id") entgelt = ziel;
      test::fuegeDienstEin(c, benutzer, gemeinde, entgelt, 1000 * i, 1000 * i + 500);
    }
  }
  auto state = art.erzeugen(host);
  state->initState();
  const std::size_t vorher = state->anzahl();
  ASSERT_EQ(state->id(0), weg);

  host.confirmAnswers = {true};
  // The employer list asks with three buttons; the second deletes anyway.
  host.askAnswers = {1};
  state->loeschen(0);

  auto c = test::verbindung();
  const std::string wo = std::string(" WHERE ") + art.dienstSpalte + " = ";
  EXPECT_EQ(c.select(std::string("SELECT count(*) AS n FROM Dienste") + wo + std::to_string(weg))[0]
                .integer("n"),
            0);
  EXPECT_EQ(
      c.select(std::string("SELECT count(*) AS n FROM Dienste") + wo + std::to_string(bleibt))[0]
          .integer("n"),
      1);
  EXPECT_TRUE(c.select(std::string("SELECT * FROM ") + art.tabelle + " WHERE " + art.idSpalte +
                       " = " + std::to_string(weg))
                  .empty());
  EXPECT_EQ(state->anzahl(), vorher - 1);
  // The message says what went and offers to bring it back, which the button does.
  const std::map<std::string, std::string> wer{{"Benutzer", "Der Benutzer"},
                                               {"Dienstgeber", "Der Dienstgeber"},
                                               {"Entgelt", "Der Vergütungssatz"}};
  EXPECT_EQ(host.snacks, std::vector<std::string>{wer.at(art.name) +
                                                  " „Weg“ wurde mit 2 Diensteinsätzen gelöscht."});
  ASSERT_EQ(host.actions.size(), 1u);
  host.actions[0].onActivate();
  EXPECT_EQ(host.snacks.back(),
            wer.at(art.name) + " „Weg“ wurde mit 2 Diensteinsätzen wiederhergestellt.");
  EXPECT_EQ(test::zaehle(c, "Dienste"), 3);
  EXPECT_EQ(state->anzahl(), vorher);
  EXPECT_EQ(state->id(0), weg);
}

TEST_P(AlleListen, AbbruchLaesstAllesStehen) {
  const ListenArt& art = GetParam();
  {
    auto c = test::verbindung();
    art.einfuegen(c, "Bleibt", 1);
    const Dienstgeflecht g = partnerAnlegen(c);
    test::fuegeDienstEin(c, g.benutzer[0], g.gemeinde[0], g.entgelt[0], 0, 1);
  }
  auto state = art.erzeugen(host);
  state->initState();
  auto c = test::verbindung();
  const auto zeilenVorher = test::zaehle(c, art.tabelle);

  host.confirmAnswers = {false};
  state->loeschen(0);
  EXPECT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(test::zaehle(c, art.tabelle), zeilenVorher);
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
  EXPECT_EQ(state->anzahl(), static_cast<std::size_t>(zeilenVorher));
}

TEST_P(AlleListen, EinFehlerBeimZweitenLoeschenNimmtAuchDasErsteZurueck) {
  const ListenArt& art = GetParam();
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, "Geschuetzt", 0);
    const Dienstgeflecht g = partnerAnlegen(c);
    std::int64_t b = g.benutzer[0], ge = g.gemeinde[0], e = g.entgelt[0];
    if (std::string(art.dienstSpalte) == "benutzer_id") b = id;
    if (std::string(art.dienstSpalte) == "gemeinde_id") ge = id;
    if (std::string(art.dienstSpalte) == "entgelt_id") e = id;
    test::fuegeDienstEin(c, b, ge, e, 0, 1);
    c.execute(std::string("CREATE TRIGGER nein BEFORE DELETE ON ") + art.tabelle +
              " BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
  }
  auto state = art.erzeugen(host);
  state->initState();

  host.confirmAnswers = {true};
  // The employer list asks with three buttons; the second deletes anyway.
  host.askAnswers = {1};
  state->loeschen(0);

  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_NE(host.snacks[0].find("wurde nicht gelöscht. "), std::string::npos) << host.snacks[0];
  EXPECT_NE(host.snacks[0].find("gesperrt"), std::string::npos) << host.snacks[0];
}

TEST_P(AlleListen, GesperrteDatenbankBehaeltDieListeUndMeldetDenFehler) {
  const ListenArt& art = GetParam();
  {
    auto c = test::verbindung();
    art.einfuegen(c, "Erster", 1);
    art.einfuegen(c, "Zweiter", 0);
  }
  auto state = art.erzeugen(host);
  state->initState();
  const std::string besetzt = db::DbError(SQLITE_BUSY, "").germanReason();

  {
    test::DatenbankSperre sperre;
    state->kastenGeklickt(1);
    state->loeschen(0);
  }
  ASSERT_EQ(host.snacks.size(), 2u);
  EXPECT_EQ(host.snacks[0].rfind("Die Voreinstellung", 0), 0u) << host.snacks[0];
  EXPECT_NE(host.snacks[0].find(besetzt), std::string::npos) << host.snacks[0];
  EXPECT_NE(host.snacks[1].find("wurde nicht gelöscht. " + besetzt), std::string::npos)
      << host.snacks[1];
  EXPECT_TRUE(host.dialogTitles.empty());
  EXPECT_EQ(state->anzahl(), 2u);
  EXPECT_TRUE(state->istDefault(0));
  EXPECT_EQ(markierte(art).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stammdaten, AlleListen,
                         ::testing::Values(kBenutzer, kDienstgeber, kEntgelt),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Kasten, DreiZustaendeImKreis) {
  using K = StammdatenListeState::Kasten;
  EXPECT_EQ(StammdatenListeState::naechsterKastenZustand(K::geloescht), K::angehakt);
  EXPECT_EQ(StammdatenListeState::naechsterKastenZustand(K::angehakt), K::unbestimmt);
  EXPECT_EQ(StammdatenListeState::naechsterKastenZustand(K::unbestimmt), K::geloescht);
}

// ---------------------------------------------------------------- what differs per list

TEST_F(ListenTest, BenutzerKarten) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = test::fuegeBenutzerEin(c, "Kantor");
  }
  BenutzerSeiteState state(host, host.app.database());
  state.initState();
  EXPECT_EQ(state.kartenTitel(0), std::to_string(id) + " - Kantor");
  EXPECT_EQ(state.kartenUntertitel(0), "Domplatz 1\n12345 Sandmark\n");
  EXPECT_FALSE(state.dichteKarten());
  EXPECT_EQ(std::string(state.seitenTitel()), "Benutzer verwalten");
}

TEST_F(ListenTest, BenutzerLoeschHinweisNachAnzahl) {
  struct Fall {
    int dienste;
    std::string hinweis;
  };
  const Fall faelle[] = {
      {0, "sind keine Diensteinsätze zugeordnet.\U0001F60E"},
      {1, "ist 1 Diensteinsatz zugeordnet, welcher ebenfalls entfernt wird !!\U0001F9D0"},
      {7, "sind 7 Diensteinsätze zugeordnet, welche ebenfalls entfernt werden " + kWarnung},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.dienste);
    test::frischeDatenbank();
    test::FakeHost h;
    {
      auto c = test::verbindung();
      const auto kantor = test::fuegeBenutzerEin(c, "Kantor");
      const auto g = test::fuegeGemeindeEin(c, "St. Jakob");
      const auto e = test::fuegeEntgeltEin(c, "C", "Messe", 1.0);
      for (int i = 0; i < fall.dienste; ++i) test::fuegeDienstEin(c, kantor, g, e, i, i + 1);
    }
    BenutzerSeiteState state(h, h.app.database());
    state.initState();
    state.loeschen(0);
    ASSERT_EQ(h.dialogTitles.size(), 1u);
    EXPECT_EQ(h.dialogTitles[0], "Soll der Benutzer\nKantor\ngelöscht werden?");
    EXPECT_EQ(h.dialogContents[0], "Hinweis: Dem Benutzer\nKantor\n " + fall.hinweis + kSchluss);
  }
}

TEST_F(ListenTest, DienstgeberKartenUndLoeschHinweisMitBenutzerZeile) {
  struct Fall {
    int dienste;
    int benutzer;
    std::string hinweis;
  };
  const std::string viele = " Diensteinsätze zugeordnet, welche ebenfalls entfernt werden ";
  // Services go with the employer out of every figure; these users have no rate.
  const std::string verloren =
      "\n\nMit dem Löschen gehen diese Dienste aus allen Abrechnungen, der Jahresübersicht und "
      "dem Steuerjahr verloren: Einnahmen sind keine erfasst. Als „nicht mehr tätig“ behalten, "
      "fehlt der Dienstgeber bei der Erfassung, und seine Dienste bleiben in allen Auswertungen.";
  const Fall faelle[] = {
      {5, 2,
       "sind 5" + viele + kWarnung +
           "\n\nEs werden die Diensteinsätze aller Benutzer (2) in dieser "
           "Dienststelle/Kirchengemeinde gelöscht." +
           verloren},
      {2, 2, "sind 2" + viele + kWarnung + "\n" + verloren},
      {3, 1, "sind 3" + viele + kWarnung + "\n" + verloren},
      {1, 1,
       "ist 1 Diensteinsatz zugeordnet, welcher ebenfalls entfernt wird !!\U0001F9D0" + verloren},
      {0, 0,
       "sind keine Diensteinsätze zugeordnet.\U0001F60E\nLöschen von St. Jakob ist ohne "
       "Einschränkungen möglich."},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.dienste);
    test::frischeDatenbank();
    test::FakeHost h;
    std::int64_t jakob;
    {
      auto c = test::verbindung();
      jakob = test::fuegeGemeindeEin(c, "St. Jakob");
      const auto andere = test::fuegeGemeindeEin(c, "St. Anna");
      const auto e = test::fuegeEntgeltEin(c, "C", "Messe", 1.0);
      std::vector<std::int64_t> benutzer;
      for (int i = 0; i < 3; ++i) benutzer.push_back(test::fuegeBenutzerEin(c, "B"));
      for (int i = 0; i < fall.dienste; ++i) {
        test::fuegeDienstEin(c, benutzer[static_cast<std::size_t>(i % fall.benutzer)], jakob, e, i,
                             i + 1);
      }
      // An entry of the third user elsewhere must not count.
      test::fuegeDienstEin(c, benutzer[2], andere, e, 0, 1);
    }
    DienstgeberSeiteState state(h, h.app.database());
    state.initState();
    EXPECT_EQ(state.kartenTitel(0), std::to_string(jakob) + " - St. Jakob");
    EXPECT_EQ(state.kartenUntertitel(0), "Kirchweg 2\n54321 Hollweide");
    EXPECT_TRUE(state.dichteKarten());

    state.loeschen(0);
    ASSERT_EQ(h.dialogTitles.size(), 1u);
    EXPECT_EQ(h.dialogTitles[0], "Soll der Dienstgeber\nSt. Jakob\ngelöscht werden?");
    EXPECT_EQ(h.dialogContents[0], "Hinweis: Dem Dienstgeber/Der Kirchengemeinde\nSt. Jakob\n" +
                                       fall.hinweis + kSchluss);
    // With services the question offers to keep it instead; without, it only deletes.
    EXPECT_EQ(h.askButtons.size(), fall.dienste > 0 ? 1u : 0u);
    if (fall.dienste > 0) {
      EXPECT_EQ(h.askButtons[0], (std::vector<std::string>{"Als „nicht mehr tätig“ behalten",
                                                           "Trotzdem löschen", "Abbruch"}));
    }
  }
}

// A parish no longer played for, with services in two years at two rates: the question names
// what deleting takes out of each year; kept, it leaves the capture lists and stays in the
// year overview, and the form keeps the mark on a save.
TEST_F(ListenTest, DienstgeberNichtMehrTaetigBehalten) {
  test::FesteZeitzone zone("Europe/Berlin");
  test::FakeHost h;
  std::int64_t jakob = 0, anna = 0, kantor = 0;
  {
    auto c = test::verbindung();
    jakob = test::fuegeGemeindeEin(c, "St. Jakob");
    anna = test::fuegeGemeindeEin(c, "St. Anna");
    const auto e = test::fuegeEntgeltEin(c, "C", "Messe", 1.5);
    kantor = test::fuegeBenutzerEin(c, "Kantor");
    c.execute("UPDATE Benutzer SET stundenSatz = 20 WHERE benutzer_id = ?", {kantor});
    const auto ms = [](int jahr, int monat) {
      return toEpochMillis(LocalDateTime{jahr, monat, 3, 10, 0});
    };
    test::fuegeDienstEin(c, kantor, jakob, e, ms(2025, 5), ms(2025, 5) + 3600000);
    test::fuegeDienstEin(c, kantor, jakob, e, ms(2026, 2), ms(2026, 2) + 3600000);
    test::fuegeDienstEin(c, kantor, jakob, e, ms(2026, 3), ms(2026, 3) + 3600000);
    test::fuegeDienstEin(c, kantor, anna, e, ms(2026, 3), ms(2026, 3) + 3600000);
  }
  DienstgeberSeiteState state(h, h.app.database());
  state.initState();
  ASSERT_EQ(state.id(0), jakob);
  h.askAnswers = {0};
  state.loeschen(0);
  ASSERT_EQ(h.dialogContents.size(), 1u);
  EXPECT_NE(h.dialogContents[0].find("Einnahmen von " + euroText(9000) + " (2025: " +
                                     euroText(3000) + ", 2026: " + euroText(6000) + ")"),
            std::string::npos)
      << h.dialogContents[0];
  EXPECT_EQ(h.snacks.back(),
            "Der Dienstgeber „St. Jakob“ ist jetzt „nicht mehr tätig“: Bei der Erfassung fehlt "
            "er, seine Dienste bleiben in allen Auswertungen.");
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 4);
  EXPECT_EQ(state.kartenUntertitel(0), "Kirchweg 2\n54321 Hollweide\nnicht mehr tätig");

  // Not offered for new services, still in the year's figures.
  h.app.setAktuelleBenutzerNr(kantor);
  AlleDiensteSeiteState erfassung(h, h.app);
  ASSERT_EQ(erfassung.gemeindeListe().size(), 1u);
  EXPECT_EQ(erfassung.gemeindeListe()[0].gemeindeId, anna);
  h.app.uhr().stelle(LocalDateTime{2026, 12, 31, 12, 0});
  JahresUebersichtState uebersicht(h, h.app);
  ASSERT_EQ(uebersicht.zeilen().size(), 2u);
  ASSERT_TRUE(uebersicht.freibetrag());
  EXPECT_EQ(uebersicht.freibetrag()->einnahmen().cent(), 9000);

  // The form reads and writes the mark; taking it off makes the parish active again.
  {
    DienstgeberAddSeiteState form(h, h.app.database(), jakob);
    form.initState();
    EXPECT_TRUE(form.nichtMehrTaetig());
    form.setNichtMehrTaetig(false);
    ASSERT_TRUE(form.speichern());
  }
  EXPECT_TRUE(daten::GemeindeRepository(h.app.database()).mitNr(jakob)->aktiv());
  h.mounted = true;
  DienstgeberAddSeiteState neu(h, h.app.database());
  neu.initState();
  neu.setText(DienstgeberFeld::name, "St. Paul");
  neu.setNichtMehrTaetig(true);
  ASSERT_TRUE(neu.speichern());
  const auto alle = daten::GemeindeRepository(h.app.database()).alle();
  EXPECT_FALSE(alle.back().aktiv());
  h.app.setAktuelleBenutzerNr(std::nullopt);
}

TEST_F(ListenTest, EntgeltKartenUndLoeschHinweisMitBenutzerZeile) {
  struct Fall {
    int dienste;
    int benutzer;
    std::string hinweis;
  };
  const std::string viele = " Diensteinsätze zugeordnet, welche dadurch ebenfalls entfernt werden ";
  const Fall faelle[] = {
      {4, 3,
       "sind 4" + viele + kWarnung +
           "\n\nEs werden die Diensteinsätze aller Benutzer (3) in diesem Vergütungssatz "
           "gelöscht."},
      {3, 3, "sind 3" + viele + kWarnung + "\n"},
      {0, 0, "sind keine Diensteinsätze zugeordnet.\U0001F60E"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.dienste);
    test::frischeDatenbank();
    test::FakeHost h;
    {
      auto c = test::verbindung();
      const auto e = test::fuegeEntgeltEin(c, "D", "Hauptgottesdienst", 2.5);
      const auto g = test::fuegeGemeindeEin(c, "St. Jakob");
      std::vector<std::int64_t> benutzer;
      for (int i = 0; i < 3; ++i) benutzer.push_back(test::fuegeBenutzerEin(c, "B"));
      for (int i = 0; i < fall.dienste; ++i) {
        test::fuegeDienstEin(c, benutzer[static_cast<std::size_t>(i % fall.benutzer)], g, e, i,
                             i + 1);
      }
    }
    EntgeltTabelleSeiteState state(h, h.app.database());
    state.initState();
    EXPECT_EQ(state.kartenTitel(0), "Gruppe: D");
    EXPECT_EQ(state.kartenUntertitel(0), "Hauptgottesdienst\n2.5 Std.");

    state.loeschen(0);
    ASSERT_EQ(h.dialogTitles.size(), 1u);
    EXPECT_EQ(h.dialogTitles[0], "Soll der Vergütungssatz\nHauptgottesdienst\ngelöscht werden?");
    EXPECT_EQ(h.dialogContents[0],
              "Hinweis: Dem Vergütungssatz\nHauptgottesdienst\n" + fall.hinweis + kSchluss);
  }
}

TEST_F(ListenTest, EntgeltFaktorImKuerzestenDezimaltext) {
  {
    auto c = test::verbindung();
    test::fuegeEntgeltEin(c, "A", "Orgelvesper", 2.0);
    c.execute("INSERT INTO EntgeltTabelle (gruppe, artDesDienstes) VALUES ('M', 'Ohne Faktor')");
  }
  EntgeltTabelleSeiteState state(host, host.app.database());
  state.initState();
  EXPECT_EQ(state.kartenUntertitel(0), "Orgelvesper\n2.0 Std.");
  EXPECT_EQ(state.kartenUntertitel(1), "Ohne Faktor\n0.0 Std.");
}

TEST_F(ListenTest, ZeileMitFalschemTypBehaeltDieVorigeListe) {
  {
    auto c = test::verbindung();
    test::fuegeEntgeltEin(c, "A", "Orgelvesper", 2.0);
  }
  EntgeltTabelleSeiteState state(host, host.app.database());
  state.initState();
  ASSERT_EQ(state.anzahl(), 1u);
  {
    auto c = test::verbindung();
    c.execute(
        "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor) VALUES "
        "('B', 'Kaputt', 'viel')");
  }
  host.app.database().changes().notify({daten::Table::EntgeltTabelle, {}});
  EXPECT_EQ(state.anzahl(), 1u);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0].rfind("Die Vergütungssätze wurden nicht geladen. ", 0), 0u);
}

}  // namespace
