// The settings file and the settings page: defaults, a broken file that stays untouched until
// the person changes something, the theme switch, and the page's list of backups.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "db/connection.h"
#include "einstellungen/einstellungen.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/einstellungen_seite_state.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/sicherungs_datei.h"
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

class EinstellungenTest : public ::testing::Test {
 protected:
  // Before the context reads the settings: nothing of an earlier test is left.
  bool _frisch = [] {
    test::frischeDatenbank();
    fs::remove_all(EinstellungenSpeicher::dateiPfad().parent_path());
    return true;
  }();
  test::FakeHost host;
  EinstellungenSpeicher& e = host.app.einstellungen();
};

TEST_F(EinstellungenTest, OhneDateiGeltenDieVorgabenUndAenderungenBleiben) {
  EXPECT_EQ(EinstellungenSpeicher::dateiPfad(),
            test::testHome() / ".config/orvel-dienst/einstellungen.ini");
  EXPECT_FALSE(e.ladeFehler());
  EXPECT_TRUE(e.werte().automatischeSicherung);
  EXPECT_EQ(e.werte().thema, Thema::system);
  EXPECT_EQ(e.sicherungsOrdner(), test::documentsDir() / "Orvel Dienst Sicherungen");
  EXPECT_FALSE(fs::exists(EinstellungenSpeicher::dateiPfad()));

  EXPECT_FALSE(e.aendern([](Einstellungen& w) {
    w.automatischeSicherung = false;
    w.sicherungsOrdner = "/media/stick/Sicherungen";
    w.thema = Thema::dunkel;
  }));
  e.laden();
  EXPECT_FALSE(e.werte().automatischeSicherung);
  EXPECT_EQ(e.sicherungsOrdner(), "/media/stick/Sicherungen");
  EXPECT_EQ(e.werte().thema, Thema::dunkel);
}

// The church year of new parishes: Protestant until the settings page chooses another, which
// the file keeps; a word the program does not know means the default, with a message.
TEST_F(EinstellungenTest, KirchenjahrNeuerDienstgeberBleibtGespeichert) {
  EXPECT_EQ(e.werte().kirchenjahrVorgabe, kirchenjahr::Tradition::evangelisch);
  {
    EinstellungenSeiteState seite(host, host.app);
    EXPECT_EQ(seite.kirchenjahrVorgabe(), kirchenjahr::Tradition::evangelisch);
    seite.setKirchenjahrVorgabe(kirchenjahr::Tradition::katholisch);
    EXPECT_TRUE(host.snacks.empty());
  }
  e.laden();
  EXPECT_EQ(e.werte().kirchenjahrVorgabe, kirchenjahr::Tradition::katholisch);
  EXPECT_NE(inhalt(EinstellungenSpeicher::dateiPfad()).find("kirchenjahr=katholisch"),
            std::string::npos);

  std::ofstream(EinstellungenSpeicher::dateiPfad()) << "[Dienstgeber]\nkirchenjahr=orthodox\n";
  e.laden();
  EXPECT_EQ(e.werte().kirchenjahrVorgabe, kirchenjahr::Tradition::evangelisch);
  ASSERT_TRUE(e.ladeFehler());
  EXPECT_EQ(*e.ladeFehler(),
            "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: "
            "Kirchenjahr.");
}

// A file that is no key file gives the defaults; a single wrong value gives the default of
// that setting alone, and the others hold. The file stays until the person changes something.
TEST_F(EinstellungenTest, KaputteDateiOderKaputterWertGibtVorgabenUndBleibtBisZurAenderung) {
  struct Fall {
    std::string text;
    const char* meldung;
    bool dunkelBleibt;  // the good theme key beside the wrong one holds
  };
  const std::string dunkel = "[Darstellung]\nthema=dunkel\n";
  const Fall faelle[] = {
      {"[Datensicherung\nautomatisch=ja\n", EinstellungenSpeicher::kNichtLesbar, false},
      {dunkel + "[Datensicherung]\nautomatisch=vielleicht\n",
       "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: automatische "
       "Datensicherung.",
       true},
      {"[Darstellung]\nthema=lila\n",
       "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: Darstellung.",
       false},
      {dunkel + "[Datensicherung]\nordner=relativ/zum/Zufall\n",
       "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: "
       "Sicherungsordner.",
       true},
      // A folder name in Latin-1, as an older file manager may have written it.
      {dunkel + "[Datensicherung]\nordner=/home/kantor/Sicherungen f\xfcr Orgel\n",
       "Einige Einstellungen ließen sich nicht lesen; für sie gelten die Vorgaben: "
       "Sicherungsordner.",
       true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.text);
    fs::create_directories(EinstellungenSpeicher::dateiPfad().parent_path());
    std::ofstream(EinstellungenSpeicher::dateiPfad()) << fall.text;
    e.laden();
    ASSERT_TRUE(e.ladeFehler());
    EXPECT_EQ(*e.ladeFehler(), fall.meldung);
    EXPECT_TRUE(e.werte().automatischeSicherung);
    EXPECT_EQ(e.werte().sicherungsOrdner, "");
    EXPECT_EQ(e.werte().thema, fall.dunkelBleibt ? Thema::dunkel : Thema::system);
    // Toggling the theme on the main screen is a change: only now is the file written anew.
    EXPECT_EQ(inhalt(EinstellungenSpeicher::dateiPfad()), fall.text);
    AlleDiensteSeiteState seite(host, host.app);
    seite.waehleLinkenEintrag(AlleDiensteSeiteState::kHellDunkel);
    EXPECT_TRUE(host.snacks.empty());
    e.laden();
    EXPECT_FALSE(e.ladeFehler());
    EXPECT_EQ(e.werte().thema, fall.dunkelBleibt ? Thema::hell : Thema::dunkel);
  }
}

// The folder chooser refuses a name the settings file cannot keep, instead of writing a file
// that the next start could not read.
TEST_F(EinstellungenTest, OrdnerwahlLehntNichtSpeicherbareNamenAb) {
  const fs::path latin1 = test::freshDir("wahl") / "Sicherungen f\xfcr Orgel";
  fs::create_directories(latin1);
  EinstellungenSeiteState seite(host, host.app);
  host.folderAnswers = {latin1.string()};
  seite.ordnerWaehlen();
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0], EinstellungenSpeicher::kOrdnerNameUngeeignet);
  EXPECT_EQ(e.werte().sicherungsOrdner, "");
  EXPECT_FALSE(fs::exists(EinstellungenSpeicher::dateiPfad()));

  const fs::path gut = test::freshDir("wahl") / "Sicherungen für Orgel";
  fs::create_directories(gut);
  host.folderAnswers = {gut.string()};
  seite.ordnerWaehlen();
  EXPECT_EQ(host.snacks.size(), 1u);
  e.laden();
  EXPECT_FALSE(e.ladeFehler());
  EXPECT_EQ(e.sicherungsOrdner(), gut);
}

TEST_F(EinstellungenTest, HellDunkelSchaltetVomSichtbarenZustandAus) {
  int meldungen = 0;
  Subscription abo = e.beobachte([&] { ++meldungen; });
  // "Wie das System" with a dark desktop: the switch goes to light.
  e.setSystemIstDunkel(true);
  EXPECT_TRUE(e.dunkel());
  e.hellDunkelUmschalten();
  EXPECT_EQ(e.werte().thema, Thema::hell);
  EXPECT_FALSE(e.dunkel());
  e.hellDunkelUmschalten();
  EXPECT_EQ(e.werte().thema, Thema::dunkel);
  // A fixed theme ignores the desktop.
  e.setSystemIstDunkel(false);
  EXPECT_TRUE(e.dunkel());
  EXPECT_EQ(meldungen, 3);
  abo.reset();
  e.hellDunkelUmschalten();
  EXPECT_EQ(meldungen, 3);
}

TEST_F(EinstellungenTest, NichtSchreibbareDateiMeldetUndGiltTrotzdem) {
  // A folder where the file should be: the write fails, the change holds for this run.
  fs::create_directories(EinstellungenSpeicher::dateiPfad());
  e.laden();
  EinstellungenSeiteState seite(host, host.app);
  seite.setThema(Thema::hell);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0].rfind(EinstellungenSpeicher::kNichtGespeichert, 0), 0u);
  EXPECT_EQ(seite.thema(), Thema::hell);
}

TEST_F(EinstellungenTest, SeiteZeigtSicherungenUndStelltAusDerListeWiederHer) {
  const fs::path ordner = test::freshDir("seite");
  {
    auto c = test::verbindung();
    const auto b = test::fuegeBenutzerEin(c, "Kantor", 1);
    const auto g = test::fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto en = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst", 3.0, 1);
    test::fuegeDienstEin(c, b, g, en, toEpochMillis({2026, 12, 1, 10, 0}),
                         toEpochMillis({2026, 12, 1, 11, 0}));
  }
  ASSERT_EQ(automatischeSicherung(host.app.database(), ordner, {2026, 12, 3, 8, 0}).art,
            AutoSicherungsErgebnis::Art::erstellt);
  {
    auto c = test::verbindung();
    c.execute("DELETE FROM Dienste");
  }
  std::ofstream(ordner / "orveldienste-2026-12-02.db") << "kein SQLite";

  EinstellungenSeiteState seite(host, host.app);
  EXPECT_EQ(seite.ordner(), (test::documentsDir() / "Orvel Dienst Sicherungen").string());
  EXPECT_TRUE(seite.sicherungen().empty());
  host.folderAnswers = {ordner.string()};
  seite.ordnerWaehlen();
  EXPECT_EQ(seite.ordner(), ordner.string());
  EXPECT_EQ(e.werte().sicherungsOrdner, ordner.string());
  ASSERT_EQ(seite.sicherungen().size(), 2u);
  EXPECT_EQ(seite.sicherungen()[0].datum, "3. Dez. 2026");
  EXPECT_NE(seite.sicherungen()[0].groesse.find(" kB"), std::string::npos);
  EXPECT_EQ(seite.sicherungen()[0].bestand,
            "1 Benutzer, 1 Dienstgeber, 1 Vergütung, 1 Diensteinsatz (letzter Dienst 1. Dez. "
            "2026)");
  EXPECT_EQ(seite.sicherungen()[1].datum, "2. Dez. 2026");
  EXPECT_EQ(seite.sicherungen()[1].bestand.rfind(EinstellungenSeiteState::kNichtLesbar, 0), 0u);

  seite.setAutomatisch(false);
  EXPECT_FALSE(e.werte().automatischeSicherung);

  host.askAnswers = {1};
  seite.wiederherstellen(0);
  EXPECT_EQ(host.replacements, 1);
  // The copy of the data before the restore is listed at once.
  ASSERT_EQ(seite.sicherungen().size(), 3u);
  EXPECT_NE(seite.sicherungen()[0].datum.find(EinstellungenSeiteState::kVorWiederherstellung),
            std::string::npos)
      << seite.sicherungen()[0].datum;
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
}

TEST(Groesse, DeutscheEinheitenMitKomma) {
  EXPECT_EQ(EinstellungenSeiteState::groesseText(512), "512 Bytes");
  EXPECT_EQ(EinstellungenSeiteState::groesseText(20480), "20,5 kB");
  EXPECT_EQ(EinstellungenSeiteState::groesseText(9'400'000), "9,4 MB");
}

// The two drawer items: the save dialog with today's name, the open dialog for *.db.
TEST_F(EinstellungenTest, DrawerErstelltSicherungUndOeffnetDenDateiDialog) {
  host.app.uhr().stelle(LocalDateTime{2031, 2, 3, 12, 0});
  AlleDiensteSeiteState seite(host, host.app);
  const fs::path ziel = test::freshDir("drawer") / "meine Sicherung.db";
  host.saveAnswers = {ziel.string()};
  seite.oeffneLinkenDrawer();
  seite.waehleLinkenEintrag(AlleDiensteSeiteState::kSicherungErstellen);
  EXPECT_FALSE(seite.linkerDrawerOffen());
  ASSERT_EQ(host.saveNames.size(), 1u);
  EXPECT_EQ(host.saveNames[0], "orveldienste-2031-02-03-von-Hand.db");
  EXPECT_EQ(host.snacks, std::vector<std::string>{SicherungsAktionen::kGespeichert});
  EXPECT_EQ(SicherungsAktionen::bestandText(Wiederherstellung::pruefe(ziel)),
            "0 Benutzer, 0 Dienstgeber, 0 Vergütungen, 0 Diensteinsätze");

  // Cancelled open dialog: nothing else happens.
  seite.waehleLinkenEintrag(AlleDiensteSeiteState::kSicherungWiederherstellen);
  EXPECT_EQ(host.openPatterns, std::vector<std::string>{"*.db"});
  EXPECT_TRUE(host.dialogContents.empty());

  seite.waehleLinkenEintrag(AlleDiensteSeiteState::kEinstellungen);
  EXPECT_EQ(host.pushed, std::vector<Route>{routen::kEinstellungen});
}

}  // namespace
}  // namespace orvel
