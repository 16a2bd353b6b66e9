// Backups as a person meets them: the settings page, the two drawer items with the desktop's
// dialogs answered by stand-ins, the confirmation in the window, and the daily copy after the
// first frame. Each test checks what ends up in the database and the backup folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "daten/sicherung_abfragen.h"
#include "db/connection.h"
#include "einstellungen/einstellungen.h"
#include "fixture_db.h"
#include "screens/einstellungen_seite_state.h"
#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/sicherungs_datei.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

std::string inhalt(const fs::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

class SicherungUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    auto c = test::verbindung();
    const auto kantor = fuegeBenutzerEin(c, "Kantor", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto entgelt = fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0, 1);
    fuegeDienstEin(c, kantor, marien, entgelt, toEpochMillis({2026, 12, 1, 10, 0}),
                   toEpochMillis({2026, 12, 1, 11, 0}));
  }

  // A backup of 3 Dec 2026 in its own folder: another user, no employer, no entries.
  fs::path sicherungVom3Dezember() {
    const fs::path ordner = freshDir("ui-sicherungen");
    const fs::path quelle = freshDir("ui-quelle") / "orveldienste.db";
    {
      auto c = db::Connection::open(quelle.string());
      c.executeScript(inhalt(fs::path(ORVEL_SOURCE_DIR) / "assets/orvel.sql"));
      fuegeBenutzerEin(c, "Organistin", 1);
    }
    const fs::path datei = ordner / tagesSicherungsName(2026, 12, 3);
    schreibeSicherung(daten::Database([&] { return quelle.string(); }), datei);
    return datei;
  }

  daten::Bestand bestand() {
    auto c = db::Connection::openReadOnly(datenbank());
    return daten::zaehleBestand(c);
  }

  void oeffneAusDrawer(const std::string& eintrag) {
    klicke("Navigationsmenü öffnen");
    klicke(eintrag);
  }

  bool meldet(const std::string& anfang) {
    return warteBis([&] {
      const auto& alle = app->snackBar().history();
      return std::any_of(alle.begin(), alle.end(),
                         [&](const std::string& m) { return m.rfind(anfang, 0) == 0; });
    });
  }
};

TEST_F(SicherungUiTest, EinstellungenSeiteSpeichertUndStelltAusDerListeWiederHer) {
  const fs::path datei = sicherungVom3Dezember();
  starteApp();
  oeffneAusDrawer("Einstellungen");
  ASSERT_TRUE(warteBis([&] { return sichtbar(EinstellungenSeiteState::kVorhandene); }))
      << sichtbareTexte();
  EXPECT_TRUE(sichtbar(EinstellungenSeiteState::kKeineSicherung));

  auto* automatisch = findeTyp<Gtk::Switch>(EinstellungenSeiteState::kAutomatisch);
  ASSERT_NE(automatisch, nullptr);
  EXPECT_TRUE(automatisch->get_active());
  automatisch->set_active(false);
  pump();
  klicke(EinstellungenSeiteState::kDunkel);
  EXPECT_TRUE(app->isDark());

  oeffnen->ordner = datei.parent_path().string();
  klicke(EinstellungenSeiteState::kOrdnerWaehlen);
  ASSERT_TRUE(warteBis([&] { return sichtbar("3. Dez. 2026"); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(datei.parent_path().string()));

  // What was set is in the file and holds at the next start.
  {
    AppZustand naechsterStart;
    EXPECT_FALSE(naechsterStart.einstellungen().werte().automatischeSicherung);
    EXPECT_EQ(naechsterStart.einstellungen().werte().thema, Thema::dunkel);
    EXPECT_EQ(naechsterStart.einstellungen().sicherungsOrdner(), datei.parent_path());
  }

  klicke("Wiederherstellen: 3. Dez. 2026");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  EXPECT_TRUE(
      sichtbar("Sicherung vom 3. Dez. 2026: 1 Benutzer, 0 Dienstgeber, 0 Vergütungen, 0 "
               "Diensteinsätze. Aktuell: 1 Benutzer, 1 Dienstgeber, 1 Vergütung, 1 "
               "Diensteinsatz (letzter Dienst 1. Dez. 2026). Wiederherstellen?"))
      << sichtbareTexte();
  auto knoepfe = app->dialogs().buttons();
  ASSERT_EQ(knoepfe.size(), 2u);
  klicke(*knoepfe[1]);

  // The page stays and lists the copy of the previous data; the home screen below has loaded
  // the restored data.
  ASSERT_TRUE(meldet(SicherungsAktionen::kWiederhergestellt)) << sichtbareTexte();
  EXPECT_EQ(app->navigator().depth(), 2u);
  EXPECT_TRUE(warteBis([&] {
    return sichtbareTexte().find(EinstellungenSeiteState::kVorWiederherstellung) !=
           std::string::npos;
  })) << sichtbareTexte();
  ASSERT_TRUE(app->navigator().back());
  pump(100);
  EXPECT_TRUE(warteBis([&] { return sichtbar("∑ 0 Dienstgeber"); })) << sichtbareTexte();
  EXPECT_EQ(bestand().benutzer, 1);
  EXPECT_EQ(bestand().dienste, 0);
  EXPECT_EQ(sicherungenIn(datei.parent_path()).size(), 2u);
}

TEST_F(SicherungUiTest, WiederherstellenAusDemDrawerFragtErst) {
  const fs::path datei = sicherungVom3Dezember();
  const std::string vorher = inhalt(datenbank());
  starteApp();

  oeffnen->datei = datei.string();
  oeffneAusDrawer("Datensicherung wiederherstellen…");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); })) << sichtbareTexte();
  EXPECT_EQ(oeffnen->patterns, std::vector<std::string>{"*.db"});
  klicke(*app->dialogs().buttons().at(0));  // "Abbrechen"
  pump();
  EXPECT_EQ(inhalt(datenbank()), vorher);

  // A text file with the right ending: a message, and nothing is asked.
  const fs::path text = datei.parent_path() / "notizen.db";
  std::ofstream(text) << "Einkaufsliste";
  oeffnen->datei = text.string();
  oeffneAusDrawer("Datensicherung wiederherstellen…");
  ASSERT_TRUE(meldet(std::string(SicherungsAktionen::kNichtWiederhergestellt) +
                     "Die Datei ist keine Datenbank."));
  // A failure stays longer than a success message and has a button that closes it.
  EXPECT_EQ(app->snackBar().currentActionLabel(), SicherungsAktionen::kSchliessen);
  EXPECT_FALSE(app->dialogs().isOpen());
  EXPECT_EQ(inhalt(datenbank()), vorher);

  oeffnen->datei = datei.string();
  oeffneAusDrawer("Datensicherung wiederherstellen…");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  klicke(*app->dialogs().buttons().at(1));
  ASSERT_TRUE(meldet(SicherungsAktionen::kWiederhergestellt));
  EXPECT_TRUE(warteBis([&] { return sichtbar("∑ 0 Dienstgeber"); })) << sichtbareTexte();
  EXPECT_EQ(bestand().dienste, 0);
}

TEST_F(SicherungUiTest, ErstellenUndHellDunkelAusDemDrawer) {
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 3, 9, 18, 0});
  const fs::path ziel = freshDir("ui-erstellen") / "Sicherung.db";
  speichern->answer = ziel.string();
  oeffneAusDrawer("Datensicherung erstellen…");
  ASSERT_TRUE(meldet(SicherungsAktionen::kGespeichert)) << sichtbareTexte();
  EXPECT_EQ(speichern->names.back(), "orveldienste-2027-03-09-von-Hand.db");
  auto c = db::Connection::openReadOnly(ziel.string());
  EXPECT_EQ(daten::zaehleBestand(c).dienste, 1);

  const bool vorher = app->isDark();
  oeffneAusDrawer("Heller/Dunkler Modus");
  EXPECT_EQ(app->isDark(), !vorher);
  klicke("Heller/Dunkler Modus");
  EXPECT_EQ(app->isDark(), vorher);
}

// The daily copy starts after the first frame, on its own thread; a failure is one message and
// the program goes on.
TEST_F(SicherungUiTest, TaeglicheSicherungNachDemErstenBild) {
  starteApp();
  // The copy is of the day of the context's clock.
  app->app().uhr().stelle(LocalDateTime{2027, 3, 9, 18, 0});
  app->nachErstemBild();
  const fs::path heutige =
      app->app().einstellungen().sicherungsOrdner() / "orveldienste-2027-03-09.db";
  ASSERT_TRUE(warteBis([&] { return fs::exists(heutige) && !app->sicherungLaeuft(); }, 10000));
  EXPECT_EQ(Wiederherstellung::pruefe(heutige).dienste, 1);
  EXPECT_TRUE(app->snackBar().history().empty());
  fenster.reset();
  pump();

  // A file where the folder should be.
  const fs::path datei = freshDir("ui-kein-ordner") / "Sicherungen";
  std::ofstream(datei) << "kein Ordner";
  // Written to the file, which the next start reads.
  AppZustand().einstellungen().aendern(
      [&](Einstellungen& e) { e.sicherungsOrdner = datei.string(); });
  starteApp();
  app->nachErstemBild();
  ASSERT_TRUE(meldet(kAutoSicherungFehlgeschlagen)) << sichtbareTexte();
  klicke("Navigationsmenü öffnen");
  EXPECT_TRUE(sichtbar("Einstellungen"));
}

}  // namespace
}  // namespace orvel::test
