// The context every screen and service gets: its own files, the settings it owns, and the
// current user with its signal.

#include "app_zustand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "assets.h"
#include "daten/benutzer_repository.h"
#include "fake_host.h"
#include "screens/alle_dienste_seite_state.h"
#include "test_home.h"
#include "test_kontext.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A context on a folder keeps database, settings and backups there, and a second context on
// the same folder (the next start) reads what the first one wrote.
TEST(AppZustand, EinKontextAufEinemOrdnerBehaeltAllesDarin) {
  const auto app = test::frischerKontext("eigen");
  const fs::path ordner = app->dokumentenOrdner();
  EXPECT_NE(ordner, test::documentsDir());
  EXPECT_EQ(fs::path(app->database().path()), ordner / "orveldienste.db");
  EXPECT_EQ(app->einstellungen().datei(), ordner / "einstellungen.ini");
  EXPECT_EQ(app->einstellungen().sicherungsOrdner(), ordner / "Orvel Dienst Sicherungen");

  EXPECT_FALSE(app->einstellungen().aendern([](Einstellungen& e) { e.thema = Thema::dunkel; }));
  EXPECT_TRUE(fs::exists(ordner / "einstellungen.ini"));
  EXPECT_FALSE(fs::exists(EinstellungenSpeicher::dateiPfad()));
  AppZustand naechsterStart(ordner);
  EXPECT_EQ(naechsterStart.einstellungen().werte().thema, Thema::dunkel);
}

TEST(AppZustand, DerAktuelleBenutzerMeldetNurEinenWechsel) {
  const auto app = test::frischerKontext();
  std::vector<std::optional<std::int64_t>> gehoert;
  Subscription abo = app->beobachteBenutzer([&] { gehoert.push_back(app->aktuelleBenutzerNr()); });
  struct Schritt {
    std::optional<std::int64_t> nr;
    bool meldet;
  };
  const Schritt schritte[] = {
      {3, true}, {3, false}, {std::nullopt, true}, {std::nullopt, false}, {5, true}};
  std::size_t erwartet = 0;
  for (const Schritt& s : schritte) {
    app->setAktuelleBenutzerNr(s.nr);
    if (s.meldet) ++erwartet;
    ASSERT_EQ(gehoert.size(), erwartet);
    EXPECT_EQ(gehoert.back(), s.nr);
  }
  abo.reset();
  app->setAktuelleBenutzerNr(7);
  EXPECT_EQ(gehoert.size(), erwartet);
}

// What the main screen chooses is what the context announces to everybody else.
TEST(AppZustand, DerHauptbildschirmWaehltDenBenutzerImKontext) {
  // The schema of the context's new file comes from the source tree's assets.
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  test::FakeHost host{test::freshDir("hauptbildschirm")};
  daten::BenutzerRepository benutzer(host.app.database());
  daten::Benutzer b;
  b.name = b.vorname = b.nachname = "Kantorin";
  b.benutzerDefault = 0;
  const std::int64_t kantorin = benutzer.einfuegen(b);
  b.name = "Organist";
  const std::int64_t organist = benutzer.einfuegen(b);
  benutzer.setzeDefault(organist, true);

  int wechsel = 0;
  Subscription abo = host.app.beobachteBenutzer([&] { ++wechsel; });
  AlleDiensteSeiteState s(host, host.app);
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), organist);
  EXPECT_EQ(wechsel, 1);
  s.waehleBenutzer(kantorin);
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), kantorin);
  EXPECT_EQ(wechsel, 2);
}

}  // namespace
}  // namespace orvel
