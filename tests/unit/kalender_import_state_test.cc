#include "screens/kalender/kalender_import_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "feste_zeitzone.h"
#include "kalender/kalender_leser.h"
#include "kalender_daten.h"
#include "test_home.h"
#include "util/zeit.h"

namespace orvel {
namespace {

std::string ersetzt(std::string text, const std::string& alt, const std::string& neu) {
  const auto pos = text.find(alt);
  EXPECT_NE(pos, std::string::npos) << alt;
  return text.replace(pos, alt.size(), neu);
}

struct Umgebung : test::KalenderStammdaten {
  test::FesteZeitzone zone{"Europe/Berlin"};
  using KalenderStammdaten::KalenderStammdaten;

  std::int64_t dienste() {
    auto c = host.app.database().open();
    return test::zaehle(c, "Dienste");
  }
  std::int64_t beginn(std::int64_t dienst) {
    auto c = host.app.database().open();
    return c.select("SELECT datum_von FROM Dienste WHERE dienste_id = ?", {dienst})
        .at(0)
        .integer("datum_von");
  }
};

const auto fixture = test::kalenderDatei;
using test::lokalMs;

// Until a period is chosen, the import reads the calendar year of the context's clock.
TEST(KalenderImportState, ZeitraumIstZuerstDasJahrDerUhr) {
  Umgebung u("kalender_import_jahr");
  u.host.app.uhr().stelle(LocalDateTime{2031, 12, 31, 23, 30});
  KalenderImportState state(u.host, u.host.app);
  EXPECT_EQ(state.zeitraumVon(), lokalMs(2031, 1, 1));
  EXPECT_EQ(state.zeitraumBis(), lokalMs(2032, 1, 1));
}

TEST(KalenderImportState, SchlaegtVorUndSchreibtAlleAngehaktenInEinemZug) {
  Umgebung u("kalender_import_vorschlag");
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(fixture("server_mit_vtimezone.ics"));
  ASSERT_EQ(state.zeilen().size(), 7u);
  EXPECT_EQ(state.datumText(0), "So., 17. März 2024");
  EXPECT_EQ(state.zeitText(0), "10:00–11:00");
  for (const auto& z : state.zeilen()) {
    EXPECT_EQ(z.gemeindeId, u.marien) << z.termin.titel;
    EXPECT_EQ(z.entgeltId, z.termin.titel == "Gottesdienst" ? u.gottesdienst : u.abendmahl);
    EXPECT_TRUE(z.angehakt);
  }
  state.setAngehakt(6, false);
  EXPECT_EQ(state.angehakt(), 6u);
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 6);
  EXPECT_EQ(u.host.snacks.back(), "6 Dienste übernommen.");
  // What was left unticked is offered again, nothing else.
  ASSERT_EQ(state.zeilen().size(), 1u);
  EXPECT_EQ(state.bereitsUebernommen(), 6u);
  EXPECT_EQ(state.zeitText(0), "10:00–11:30");
}

// The preview is built on the worker: the rows arrive with its result, and a preview that is
// cancelled (the screen closed, "Abbrechen") leaves the rows shown before.
TEST(KalenderImportState, VorschauKommtVomArbeiterUndAbbrechenLaesstSieWieSieWar) {
  Umgebung u("kalender_import_arbeiter");
  u.host.haltArbeit = true;
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(fixture("server_mit_vtimezone.ics"));
  ASSERT_EQ(u.host.arbeit.size(), 1u);
  EXPECT_EQ(u.host.workerLabels.back(), KalenderImportState::kWirdGelesen);
  EXPECT_TRUE(state.zeilen().empty());
  u.host.arbeiteEinenAuftrag();
  ASSERT_EQ(state.zeilen().size(), 7u);

  // Another period: the rows of the first stay until its preview is there, or was cancelled.
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2024, 4, 1));
  ASSERT_EQ(u.host.arbeit.size(), 1u);
  EXPECT_EQ(state.zeilen().size(), 7u);
  const std::shared_ptr<Progress> progress = u.host.arbeit.front().progress;
  progress->cancel();
  u.host.arbeiteEinenAuftrag();
  EXPECT_EQ(state.zeilen().size(), 7u);
  EXPECT_TRUE(u.host.snacks.empty());

  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2024, 3, 18));
  u.host.arbeiteEinenAuftrag();
  ASSERT_EQ(state.zeilen().size(), 1u);
  EXPECT_EQ(state.datumText(0), "So., 17. März 2024");
}

// A calendar entry whose end lies before its begin is no service: nothing is taken over until
// its tick is removed.
TEST(KalenderImportState, EndeVorDemBeginnWirdNichtUebernommen) {
  Umgebung u("kalender_import_ende_vor_beginn");
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Orvel//DE\r\n"
      "BEGIN:VEVENT\r\nUID:rueckwaerts@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20241224T230000\r\nDTEND;TZID=Europe/Berlin:20241224T000000\r\n"
      "SUMMARY:Gottesdienst\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:richtig@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20241225T100000\r\nDTEND;TZID=Europe/Berlin:20241225T110000\r\n"
      "SUMMARY:Gottesdienst\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(state.zeilen().size(), 2u) << (state.fehler() ? *state.fehler() : "");
  std::size_t rueckwaerts = 0;
  for (std::size_t i = 0; i < state.zeilen().size(); ++i) {
    state.setGemeinde(i, u.marien);
    state.setEntgelt(i, u.gottesdienst);
    if (state.zeilen()[i].termin.uid == "rueckwaerts@test") rueckwaerts = i;
  }
  state.uebernehmen();
  EXPECT_EQ(u.host.snacks.back(),
            "Der Termin am " + state.datumText(rueckwaerts) +
                " endet vor seinem Beginn. Bitte den Haken entfernen oder das Ende im Kalender "
                "berichtigen; übernommen wurde nichts.");
  EXPECT_EQ(u.dienste(), 0);
  state.setAngehakt(rueckwaerts, false);
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 1);
}

// An entry without DTEND or DURATION lasts as long as the pay-rate item it is matched to;
// the preview says that the end was assumed.
TEST(KalenderImportState, OhneEndeDauertWieSeineEntgeltposition) {
  Umgebung u("kalender_import_ohne_ende");
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Orvel//DE\r\n"
      "BEGIN:VEVENT\r\nUID:ohne-ende@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20240317T100000\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:mit-ende@test\r\nDTSTAMP:20240101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20240324T100000\r\nDTEND;TZID=Europe/Berlin:20240324T110000"
      "\r\nSUMMARY:Gottesdienst\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(state.zeilen().size(), 2u) << (state.fehler() ? *state.fehler() : "");
  ASSERT_EQ(state.zeilen()[0].termin.uid, "ohne-ende@test");
  // Matched to "Gottesdienst", 2,5 hours.
  ASSERT_EQ(state.zeilen()[0].entgeltId, u.gottesdienst);
  EXPECT_EQ(state.zeitText(0), "10:00–12:30");
  EXPECT_EQ(state.statusText(0), "Ende angenommen: Dauer der Entgeltposition");
  EXPECT_EQ(state.zeitText(1), "10:00–11:00");
  EXPECT_EQ(state.statusText(1), "");
  // Another item, another length.
  state.setEntgelt(0, u.abendmahl);
  EXPECT_EQ(state.zeitText(0), "10:00–13:00");
  state.setGemeinde(0, u.marien);
  state.setGemeinde(1, u.marien);
  state.uebernehmen();
  auto c = u.host.app.database().open();
  EXPECT_EQ(c.select("SELECT datum_bis - datum_von AS n FROM Dienste ORDER BY datum_von")
                .at(0)
                .integer("n"),
            3 * 3600000);
}

TEST(KalenderImportState, ZweiterImportFuegtNichtsHinzuUndRueckgaengigNimmtGenauDasZurueck) {
  Umgebung u("kalender_import_zweimal");
  {
    auto c = u.host.app.database().open();
    test::fuegeDienstEin(c, u.benutzer, u.marien, u.gottesdienst, lokalMs(2024, 2, 1, 10),
                         lokalMs(2024, 2, 1, 11));
  }
  for (const char* datei : {"server_mit_vtimezone.ics", "google_utc.ics"}) {
    SCOPED_TRACE(datei);
    KalenderImportState state(u.host, u.host.app);
    state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
    state.textLaden(fixture(datei));
    const std::int64_t vorher = u.dienste();
    const std::size_t neu = state.zeilen().size();
    state.uebernehmen();
    EXPECT_EQ(u.dienste(), vorher + static_cast<std::int64_t>(neu));

    KalenderImportState nochmal(u.host, u.host.app);
    nochmal.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
    nochmal.textLaden(fixture(datei));
    EXPECT_TRUE(nochmal.zeilen().empty());
    EXPECT_EQ(nochmal.bereitsUebernommen(), neu);
    EXPECT_EQ(nochmal.hinweise().front(), KalenderImportState::kKeineNeuen);

    ASSERT_EQ(u.host.actions.back().label, "Rückgängig");
    u.host.actions.back().onActivate();
    EXPECT_EQ(u.dienste(), vorher);
    state.uebernehmen();
    EXPECT_EQ(u.dienste(), vorher + static_cast<std::int64_t>(neu));
  }
}

TEST(KalenderImportState, VerschobenerTerminNurMitHakenUndRueckgaengig) {
  Umgebung u("kalender_import_verschoben");
  const std::string alt = fixture("outlook_windows_zonen.ics");
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(alt);
  for (std::size_t i = 0; i < state.zeilen().size(); ++i) {
    state.setGemeinde(i, u.birkenfeld);
    state.setEntgelt(i, u.gottesdienst);
  }
  state.uebernehmen();
  ASSERT_EQ(u.dienste(), 2);

  state.textLaden(ersetzt(ersetzt(alt, "20240704T183000", "20240704T190000"), "20240704T193000",
                          "20240704T200000"));
  ASSERT_EQ(state.zeilen().size(), 1u);
  const auto& zeile = state.zeilen()[0];
  ASSERT_TRUE(zeile.verschobenerDienst);
  EXPECT_FALSE(zeile.angehakt);
  EXPECT_EQ(state.statusText(0), "verschoben (vorher 4.7.2024 18:30)");
  const std::int64_t dienst = *zeile.verschobenerDienst;
  state.uebernehmen();  // unticked: nothing changes
  EXPECT_EQ(u.beginn(dienst), lokalMs(2024, 7, 4, 18, 30));

  state.setAngehakt(0, true);
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 2);
  EXPECT_EQ(u.beginn(dienst), lokalMs(2024, 7, 4, 19, 0));
  EXPECT_EQ(u.host.snacks.back(), "1 Dienst verschoben.");
  EXPECT_TRUE(state.zeilen().empty());

  EXPECT_TRUE(state.rueckgaengig());
  EXPECT_EQ(u.beginn(dienst), lokalMs(2024, 7, 4, 18, 30));
  EXPECT_EQ(state.zeilen().size(), 1u);
  EXPECT_FALSE(state.rueckgaengig());
}

// A choice in the preview is remembered: the next import proposes it by itself.
TEST(KalenderImportState, WahlWirdAlsRegelGelernt) {
  Umgebung u("kalender_import_lernen");
  const std::string text = fixture("outlook_windows_zonen.ics");
  KalenderImportState erster(u.host, u.host.app);
  erster.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  erster.textLaden(text);
  ASSERT_EQ(erster.zeilen()[0].termin.titel, "Probe Kantorei");
  EXPECT_EQ(erster.zeilen()[0].gemeindeId, std::nullopt);
  EXPECT_EQ(erster.zeilen()[0].entgeltId, std::nullopt);
  erster.uebernehmen();
  EXPECT_EQ(u.host.snacks.back(), KalenderImportState::kOhneZuordnung);
  EXPECT_EQ(u.dienste(), 0);

  erster.setGemeinde(0, u.birkenfeld);
  erster.setEntgelt(0, u.probe);
  erster.setAngehakt(1, false);
  erster.uebernehmen();
  ASSERT_EQ(u.dienste(), 1);
  erster.rueckgaengig();

  KalenderImportState zweiter(u.host, u.host.app);
  zweiter.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  zweiter.textLaden(ersetzt(text, "Probe Kantorei", "probe kantorei Januar"));
  ASSERT_EQ(zweiter.zeilen().size(), 2u);
  EXPECT_EQ(zweiter.zeilen()[0].gemeindeId, u.birkenfeld);
  EXPECT_EQ(zweiter.zeilen()[0].entgeltId, u.probe);
  EXPECT_EQ(zweiter.zeilen()[1].gemeindeId, std::nullopt);
}

TEST(KalenderImportState, AbonnementFuelltDieVorschauOderSagtWarumNicht) {
  Umgebung u("kalender_import_abo");
  std::vector<std::string> adressen;
  std::optional<std::string> text = fixture("google_utc.ics");
  std::string fehler;
  KalenderImportState state(u.host, u.host.app,
                            [&](const std::string& adresse, kalender::KalenderAbruf::Antwort a) {
                              adressen.push_back(adresse);
                              a(text, fehler);
                            });
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.abonnementLaden("webcal://gemeinde.example/plan.ics");
  EXPECT_EQ(adressen, std::vector<std::string>{"webcal://gemeinde.example/plan.ics"});
  EXPECT_EQ(state.zeilen().size(), 4u);

  text.reset();
  fehler = kalender::KalenderAbruf::kNichtGefunden;
  state.abonnementLaden("webcal://gemeinde.example/alt.ics");
  EXPECT_TRUE(state.zeilen().empty());
  EXPECT_EQ(state.fehler(), std::optional<std::string>(fehler));
  EXPECT_EQ(u.host.snacks.back(), fehler);
}

TEST(KalenderImportState, FremdeDateiSagtWarumUndLaesstNichtsStehen) {
  Umgebung u("kalender_import_fremd");
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(fixture("server_mit_vtimezone.ics"));
  ASSERT_FALSE(state.zeilen().empty());
  state.textLaden(fixture("kein_kalender.ics"));
  EXPECT_TRUE(state.zeilen().empty());
  EXPECT_EQ(state.fehler(), std::optional<std::string>(kalender::KalenderLeser::kKeinKalender));
  EXPECT_EQ(u.host.snacks.back(), kalender::KalenderLeser::kKeinKalender);
  state.dateiLaden((test::freshDir("kalender_fehlt") / "gibt_es_nicht.ics").string());
  EXPECT_EQ(u.host.snacks.back(), KalenderImportState::kNichtGelesen);
}

// Two windows (two programs, each with its own context) load the same calendar before either
// takes it over: the second books nothing twice and says what the other already took over.
TEST(KalenderImportState, ZweitesFensterBuchtNichtsDoppelt) {
  Umgebung u("kalender_import_zwei_fenster");
  test::FakeHost zweiterHost(u.host.app.dokumentenOrdner());
  zweiterHost.app.setAktuelleBenutzerNr(u.benutzer);
  KalenderImportState erstes(u.host, u.host.app);
  KalenderImportState zweites(zweiterHost, zweiterHost.app);
  for (KalenderImportState* s : {&erstes, &zweites}) {
    s->setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
    s->textLaden(fixture("server_mit_vtimezone.ics"));
    ASSERT_EQ(s->zeilen().size(), 7u);
  }
  zweites.setAngehakt(6, false);
  erstes.setAngehakt(0, false);
  erstes.uebernehmen();
  EXPECT_EQ(u.host.snacks.back(), "6 Dienste übernommen.");
  zweites.uebernehmen();
  EXPECT_EQ(u.dienste(), 7);
  EXPECT_EQ(zweiterHost.snacks.back(),
            "1 Dienst übernommen. 5 Termine hatte ein anderes Fenster schon übernommen.");
  // Nothing of the calendar is left open in the second window, and a third try writes nothing.
  zweites.textLaden(fixture("server_mit_vtimezone.ics"));
  EXPECT_EQ(zweites.bereitsUebernommen(), 7u);
  EXPECT_EQ(u.dienste(), 7);
}

// What the reader would otherwise guess silently is a line of the preview's notes: an unknown
// zone read as German time, an end before the start, two different events under one UID; a
// km text that is no number is named there and refuses the import, which writes nothing.
TEST(KalenderImportState, StilleVermutungenStehenInDenHinweisen) {
  Umgebung u("kalender_import_vermutungen");
  const auto ereignis = [](const std::string& uid, const std::string& zeilen) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20240101T000000Z\r\n" + zeilen +
           "LOCATION:St. Marien\r\nEND:VEVENT\r\n";
  };
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n" +
      ereignis("mars@test",
               "DTSTART;TZID=Mars/Olympus:20240317T100000\r\nDURATION:PT1H\r\n"
               "SUMMARY:Gottesdienst\r\n") +
      ereignis("rueckwaerts@test",
               "DTSTART;TZID=Europe/Berlin:20240324T100000\r\n"
               "DTEND;TZID=Europe/Berlin:20240324T090000\r\nSUMMARY:Gottesdienst\r\n") +
      ereignis("doppelt@test",
               "DTSTART;TZID=Europe/Berlin:20240331T100000\r\nDURATION:PT1H\r\n"
               "SUMMARY:Gottesdienst\r\n") +
      ereignis("doppelt@test",
               "DTSTART;TZID=Europe/Berlin:20240407T100000\r\nDURATION:PT1H\r\n"
               "SUMMARY:Gottesdienst mit Abendmahl\r\n") +
      ereignis("km@test",
               "DTSTART;TZID=Europe/Berlin:20240414T100000\r\nDURATION:PT1H\r\n"
               "SUMMARY:Gottesdienst\r\nDESCRIPTION:km: zwölf\r\n") +
      "END:VCALENDAR\r\n";
  KalenderImportState state(u.host, u.host.app);
  state.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  state.textLaden(text);
  EXPECT_EQ(state.zeilen().size(), 4u);
  EXPECT_EQ(state.hinweise(),
            (std::vector<std::string>{
                "Ende vor dem Beginn: „Gottesdienst“ am 24.3.2024.",
                "Unbekannte Zeitzone „Mars/Olympus“: ihre Zeiten wurden als deutsche Ortszeit "
                "gelesen.",
                "Zwei verschiedene Termine mit derselben UID: „Gottesdienst mit Abendmahl“ am "
                "7.4.2024 wurde nicht gelesen, „Gottesdienst“ am 31.3.2024 schon.",
                "„zwölf“ ist keine Kilometerzahl: „Gottesdienst“ am 14.4.2024 lässt sich so "
                "nicht übernehmen; bitte im Kalender berichtigen oder abwählen."}));
  // The end before the begin and the km that is no number each refuse the import, which then
  // writes nothing; without those two rows the rest is taken over.
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 0);
  EXPECT_EQ(
      u.host.snacks.back().rfind("Der Termin am So., 24. März 2024 endet vor seinem Beginn.", 0),
      0u)
      << u.host.snacks.back();
  state.setAngehakt(1, false);
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 0);
  EXPECT_EQ(u.host.snacks.back(),
            "„zwölf“ ist keine Kilometerzahl: „Gottesdienst“ am 14.4.2024 lässt sich so nicht "
            "übernehmen; bitte im Kalender berichtigen oder abwählen. Nichts wurde übernommen.");
  state.setAngehakt(3, false);
  state.uebernehmen();
  EXPECT_EQ(u.dienste(), 2);
}

}  // namespace
}  // namespace orvel
