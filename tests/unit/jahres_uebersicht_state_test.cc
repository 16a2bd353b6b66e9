#include "screens/jahres_uebersicht_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "test_home.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Zeile = JahresUebersichtState::Zeile;

std::int64_t ms(int jahr, int monat, int tag, int stunde, int minute = 0) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, minute});
}

const Zeile& zeileVon(const JahresUebersichtState& state, const std::string& name) {
  for (const Zeile& z : state.zeilen()) {
    if (z.name == name) return z;
  }
  throw std::runtime_error("keine Zeile " + name);
}

// Clara (rate 23,45 €) serves St. Marien and St. Jakob in 2024, once in 2023 and once at
// New Year 2025; Robert serves St. Marien too; one of Clara's services points to an
// employer that no longer exists.
class JahresUebersichtStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    db::Connection db = test::verbindung();
    clara = test::fuegeBenutzerEin(db, "Clara");
    robert = test::fuegeBenutzerEin(db, "Robert");
    db.execute("UPDATE Benutzer SET stundenSatz = 23.45 WHERE benutzer_id = ?", {clara});
    marien = test::fuegeGemeindeEin(db, "St. Marien", "12,5");
    jakob = test::fuegeGemeindeEin(db, "St. Jakob", "8");
    a = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    b = test::fuegeEntgeltEin(db, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
    d = test::fuegeEntgeltEin(db, "D", "Trauung", 1.5);
    const auto dienst = [&](std::int64_t wer, std::int64_t wo, std::int64_t was, std::int64_t von,
                            const char* km) {
      test::fuegeDienstEin(db, wer, wo, was, von, von + 3600000, km);
    };
    dienst(clara, marien, a, ms(2024, 1, 7, 10), "12,5");
    dienst(clara, marien, a, ms(2024, 1, 14, 10), "");
    dienst(clara, marien, b, ms(2024, 3, 17, 10), " 12 ");
    dienst(clara, marien, d, ms(2024, 3, 20, 14), "zwölf");
    dienst(clara, marien, d, ms(2024, 5, 20, 14), "zwölf");
    dienst(clara, jakob, b, ms(2024, 3, 31, 16), "8");
    dienst(clara, jakob, a, ms(2024, 12, 31, 23), "8,25");
    dienst(clara, jakob, a, ms(2025, 1, 1, 0, 30), "8");
    dienst(clara, jakob, a, ms(2023, 6, 1, 10), "8");
    dienst(clara, 999, a, ms(2024, 6, 1, 10), "100");
    dienst(robert, marien, a, ms(2024, 3, 3, 10), "50");
    host.app.setAktuelleBenutzerNr(clara);
  }

  void TearDown() override { host.app.setAktuelleBenutzerNr(std::nullopt); }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t clara = 0, robert = 0, marien = 0, jakob = 0, a = 0, b = 0, d = 0;
};

TEST_F(JahresUebersichtStateTest, SumsPerEmployerAndTotalAsTheStatementComputesThem) {
  JahresUebersichtState state(host, host.app, 2024);
  ASSERT_EQ(state.zeitraumText(), "Jahr 2024");
  ASSERT_FALSE(state.leerText());
  ASSERT_EQ(state.zeilen().size(), 2u);
  // By name: St. Jakob before St. Marien.
  EXPECT_EQ(state.zeilen()[0].name, "St. Jakob");

  const Zeile& marienZeile = zeileVon(state, "St. Marien");
  EXPECT_EQ(marienZeile.anzahl, 5);
  EXPECT_DOUBLE_EQ(marienZeile.stunden, 3.0 + 3.0 + 2.5 + 1.5 + 1.5);
  ASSERT_TRUE(marienZeile.betrag);
  EXPECT_EQ(JahresUebersichtState::euro(*marienZeile.betrag), "269,68\u00a0€");  // 11.5 × 23.45
  EXPECT_DOUBLE_EQ(marienZeile.km, 12.5 + 0 + 12);

  const Zeile& jakobZeile = zeileVon(state, "St. Jakob");
  EXPECT_EQ(jakobZeile.anzahl, 2);  // the New Year's service begins in 2025
  EXPECT_DOUBLE_EQ(jakobZeile.stunden, 5.5);
  EXPECT_DOUBLE_EQ(jakobZeile.km, 16.25);
  EXPECT_TRUE(jakobZeile.ungueltigeKm.empty());

  EXPECT_EQ(state.summe().name, "Summe");
  EXPECT_EQ(state.summe().anzahl, 7);
  EXPECT_DOUBLE_EQ(state.summe().stunden, 17.0);
  EXPECT_EQ(JahresUebersichtState::euro(*state.summe().betrag), "398,65\u00a0€");
  EXPECT_EQ(JahresUebersichtState::kilometer(state.summe().km), "40,75");

  ASSERT_EQ(state.gruppen().size(), 3u);
  EXPECT_EQ(state.gruppen()[0].gruppe, "A");
  EXPECT_EQ(state.gruppen()[0].anzahl, 3);
  EXPECT_EQ(state.gruppen()[1].anzahl, 2);
  EXPECT_DOUBLE_EQ(state.gruppen()[2].stunden, 3.0);
}

TEST_F(JahresUebersichtStateTest, YearChooserOffersYearsWithServicesNewestFirstAndTheWhole) {
  struct Fall {
    std::optional<int> heute;
    std::string gewaehlt;
  };
  for (const Fall& fall : {Fall{2024, "2024"}, Fall{2030, "2025"}}) {
    JahresUebersichtState state(host, host.app, fall.heute);
    std::vector<std::string> texte;
    for (const auto& z : state.zeitraeume()) texte.push_back(z.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"2025", "2024", "2023", "Gesamter Zeitraum"}));
    EXPECT_EQ(state.zeitraeume()[state.zeitraumIndex()].text, fall.gewaehlt);
  }

  JahresUebersichtState state(host, host.app, 2024);
  state.waehleZeitraum(3);
  EXPECT_EQ(state.abschnitteTitel(), "Dienste je Jahr");
  ASSERT_EQ(state.abschnitte().size(), 3u);
  EXPECT_EQ(state.abschnitte()[0].kurz, "2023");
  EXPECT_EQ(state.summe().anzahl, 9);
  EXPECT_EQ(state.pdfDateiName(), "jahresuebersicht_gesamt.pdf");
}

TEST_F(JahresUebersichtStateTest, KmTextsThatAreNoNumberCountZeroAndMarkTheirEmployer) {
  JahresUebersichtState state(host, host.app, 2024);
  const Zeile& marienZeile = zeileVon(state, "St. Marien");
  EXPECT_EQ(marienZeile.ungueltigeKm, std::vector<std::string>{"zwölf"});
  EXPECT_EQ(JahresUebersichtState::kmHinweis(marienZeile),
            "Die Kilometerangabe „zwölf“ ist keine Zahl und zählt 0.");
  EXPECT_EQ(JahresUebersichtState::kmHinweis(zeileVon(state, "St. Jakob")), "");

  Zeile zwei;
  zwei.ungueltigeKm = {"zwölf", "ca. 8", "?"};
  EXPECT_EQ(JahresUebersichtState::kmHinweis(zwei),
            "Die Kilometerangaben „zwölf“, „ca. 8“ und „?“ sind keine Zahlen und zählen 0.");
}

TEST_F(JahresUebersichtStateTest, MonthsAreLocalMonthsAcrossDaylightSavingChanges) {
  db::Connection db = test::verbindung();
  db.execute("DELETE FROM Dienste");
  // 00:30 on the first after the spring and the autumn change, and 23:30 on the last day
  // before a first: in UTC these lie in the neighbouring month.
  for (auto von : {ms(2024, 4, 1, 0, 30), ms(2024, 11, 1, 0, 30), ms(2024, 3, 31, 23, 30),
                   ms(2024, 1, 1, 0, 30), ms(2024, 10, 31, 23, 30)}) {
    test::fuegeDienstEin(db, clara, marien, a, von, von + 1800000, "");
  }
  JahresUebersichtState state(host, host.app, 2024);
  ASSERT_EQ(state.abschnitte().size(), 12u);
  std::vector<std::int64_t> jeMonat;
  for (const auto& abschnitt : state.abschnitte()) jeMonat.push_back(abschnitt.anzahl);
  EXPECT_EQ(jeMonat, (std::vector<std::int64_t>{1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(state.zeitraeume().size(), 2u);  // 2024 only: nothing slips into 2023
}

TEST_F(JahresUebersichtStateTest, ArrowKeysStepThroughTheMonthsWithTheirNumbers) {
  JahresUebersichtState state(host, host.app, 2024);
  EXPECT_EQ(state.gewaehlterAbschnittText(), JahresUebersichtState::kTastenHinweis);
  state.vorigerAbschnitt();
  EXPECT_EQ(state.gewaehlterAbschnittText(), "Dezember 2024: 1 Dienst, 3,00 Stunden – St. Jakob 1");
  state.naechsterAbschnitt();
  EXPECT_EQ(state.gewaehlterAbschnitt(), 11u);
  for (int i = 0; i < 9; ++i) state.vorigerAbschnitt();
  EXPECT_EQ(state.gewaehlterAbschnittText(),
            "März 2024: 3 Dienste, 6,50 Stunden – St. Jakob 1, St. Marien 2");
  state.vorigerAbschnitt();
  EXPECT_EQ(state.gewaehlterAbschnittText(), "Februar 2024: keine Dienste");
  EXPECT_NE(state.abschnitteBeschreibung().find("Januar 2024: 2 Dienste, 6,00 Stunden"),
            std::string::npos);
  EXPECT_EQ(state.gruppenBeschreibung(),
            "Dienste je Vergütungsgruppe, Jahr 2024: Gruppe A 3 Dienste, 9,00 Stunden; Gruppe B "
            "2 Dienste, 5,00 Stunden; Gruppe D 2 Dienste, 3,00 Stunden.");
}

TEST_F(JahresUebersichtStateTest, EmptyStatesAreSentences) {
  {
    host.app.setAktuelleBenutzerNr(std::nullopt);
    JahresUebersichtState state(host, host.app, 2024);
    EXPECT_EQ(state.leerText(), JahresUebersichtState::kKeinBenutzer);
    EXPECT_TRUE(state.zeilen().empty());
  }
  {
    host.app.setAktuelleBenutzerNr(robert);
    test::verbindung().execute("DELETE FROM Dienste WHERE benutzer_id = ?", {robert});
    JahresUebersichtState state(host, host.app, 2024);
    EXPECT_EQ(state.leerText(), JahresUebersichtState::kKeineDiensteUeberhaupt);
    ASSERT_EQ(state.zeitraeume().size(), 1u);
    EXPECT_EQ(state.abschnitteBeschreibung(), JahresUebersichtState::kKeineDiensteUeberhaupt);
  }
  {
    // Robert has no rate: numbers stay, pay becomes a sentence.
    db::Connection db = test::verbindung();
    test::fuegeDienstEin(db, robert, marien, a, ms(2024, 2, 1, 10), ms(2024, 2, 1, 11), "5");
    JahresUebersichtState state(host, host.app, 2024);
    EXPECT_FALSE(state.leerText());
    ASSERT_TRUE(state.satzHinweis());
    EXPECT_EQ(*state.satzHinweis(),
              "Für Robert ist kein Stundensatz hinterlegt, daher wird keine Vergütung "
              "berechnet. Den Satz tragen Sie unter „Persönliche Daten“ ein.");
    EXPECT_FALSE(state.zeilen().at(0).betrag);
    EXPECT_FALSE(state.summe().betrag);
    EXPECT_DOUBLE_EQ(state.summe().stunden, 3.0);
  }
}

TEST(JahresUebersichtFormate, RoundsAndFormatsAsASpreadsheetShowsIt) {
  struct Fall {
    double wert;
    std::int64_t cent;
    const char* euro;
  };
  for (const Fall& f :
       {Fall{1.005, 101, "1,01"}, Fall{18.5175, 1852, "18,52"}, Fall{2.675, 268, "2,68"},
        Fall{0.125, 13, "0,13"}, Fall{-1.005, -101, "-1,01"}, Fall{0.004, 0, "0,00"},
        Fall{1234567.891, 123456789, "1.234.567,89"}, Fall{0.1 + 0.2, 30, "0,30"}}) {
    SCOPED_TRACE(f.wert);
    EXPECT_EQ(JahresUebersichtState::cent(f.wert), f.cent);
    EXPECT_EQ(JahresUebersichtState::euro(f.wert), std::string(f.euro) + "\u00a0€");
  }
  EXPECT_EQ(JahresUebersichtState::stunden(17), "17,00");
  EXPECT_EQ(JahresUebersichtState::kilometer(1250.5), "1.250,5");
  EXPECT_EQ(JahresUebersichtState::kilometer(300), "300");
  EXPECT_EQ(JahresUebersichtState::anzahlText(1), "1 Dienst");
  EXPECT_EQ(JahresUebersichtState::gemeindeFarbe(7), JahresUebersichtState::gemeindeFarbe(7));
  EXPECT_NE(JahresUebersichtState::gemeindeFarbe(1), JahresUebersichtState::gemeindeFarbe(2));
  EXPECT_EQ(JahresUebersichtState::gemeindeFarbe(3).size(), 7u);
}

TEST_F(JahresUebersichtStateTest, PdfIsWrittenWholeWhereChosenWithTheExportsMessages) {
  const fs::path ordner = test::freshDir("jahr_pdf");
  const std::vector<unsigned char> bytes = {'%', 'P', 'D', 'F'};
  JahresUebersichtState state(host, host.app, 2024);

  host.saveAnswers = {(ordner / "j.pdf").string(), std::nullopt,
                      (ordner / "fehlt" / "j.pdf").string()};
  for (int i = 0; i < 3; ++i) state.alsPdfSpeichern([&] { return bytes; });
  EXPECT_EQ(host.saveNames.at(0), "jahresuebersicht_2024.pdf");
  EXPECT_EQ(host.saveTitles.at(0), "Dateinamen auswählen:");
  ASSERT_EQ(host.snacks.size(), 3u);
  EXPECT_EQ(host.snacks[0], "PDF-Datei in " + (ordner / "j.pdf").string() + " gespeichert.");
  EXPECT_EQ(host.snacks[1], "Abbruch");
  EXPECT_EQ(host.snacks[2], "Die PDF-Datei wurde nicht gespeichert: Der Ordner existiert nicht.");
  std::ifstream ein(ordner / "j.pdf", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ein), {}), "%PDF");

  state.alsPdfSpeichern(
      []() -> std::vector<unsigned char> { throw std::runtime_error("Die Schrift fehlt."); });
  EXPECT_EQ(host.snacks.back(), "Das PDF wurde nicht erstellt: Die Schrift fehlt.");
  EXPECT_EQ(host.saveNames.size(), 3u);  // no dialog for a document that was not made
}

}  // namespace
}  // namespace orvel
