#include "screens/jahres_uebersicht_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "daten/jahres_uebersicht_abfrage.h"
#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "pdf_poppler.h"
#include "test_home.h"
#include "util/farb_kontrast.h"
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
    // The overview opens on 2024; the New Year's service of 2025 is still to come.
    host.app.uhr().stelle(LocalDateTime{2024, 12, 31, 23, 59});
  }

  void TearDown() override { host.app.setAktuelleBenutzerNr(std::nullopt); }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t clara = 0, robert = 0, marien = 0, jakob = 0, a = 0, b = 0, d = 0;
};

// The whole period, added up from the rows, holds per year exactly what the year's own
// months hold, group by group: without a rate history, and with one whose rate changes within
// a year and comes back (a service without a begin counts in no year and no day).
TEST_F(JahresUebersichtStateTest, GesamterZeitraumIstDieSummeSeinerJahre) {
  struct Fall {
    const char* name;
    std::vector<std::pair<std::int64_t, std::optional<double>>> verlauf;
  };
  const std::vector<Fall> faelle = {
      {"ohne Verlauf", {}},
      {"mit Verlauf",
       {{20240101, 20.0}, {20240320, 30.0}, {20240501, 20.0}, {20250101, std::nullopt}}},
  };
  using Schluessel =
      std::tuple<std::int64_t, int, std::string, std::string, bool, std::optional<double>>;
  const auto schluessel = [](const UebersichtPosten& p) {
    return Schluessel{p.gemeindeNr,     p.abschnitt, p.gruppe, p.km ? p.km->text() : "",
                      p.km.has_value(), p.satz};
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    {
      db::Connection db = test::verbindung();
      db.execute("DELETE FROM StundenSaetze WHERE benutzer_id = ?", {clara});
      for (const auto& [ab, satz] : fall.verlauf) {
        db.execute("INSERT INTO StundenSaetze (benutzer_id, gueltig_ab, satz) VALUES (?, ?, ?)",
                   {clara, ab, satz ? db::Value(*satz) : db::Value()});
      }
    }
    JahresUebersichtAbfrage abfrage(host.app.database());
    std::map<Schluessel, std::pair<std::int64_t, double>> erwartet;
    for (int jahr : abfrage.jahreMitDiensten(clara)) {
      for (UebersichtPosten p : abfrage.posten(clara, jahr)) {
        p.abschnitt = jahr;
        auto& [anzahl, stunden] = erwartet[schluessel(p)];
        anzahl += p.anzahl;
        stunden += p.stunden;
      }
    }
    std::map<Schluessel, std::pair<std::int64_t, double>> gesamt;
    for (const UebersichtPosten& p : abfrage.posten(clara, std::nullopt)) {
      EXPECT_FALSE(gesamt.count(schluessel(p))) << "eine Gruppe zweimal";
      gesamt[schluessel(p)] = {p.anzahl, p.stunden};
      EXPECT_EQ(p.gemeindeName, p.gemeindeNr == marien ? "St. Marien" : "St. Jakob");
    }
    EXPECT_EQ(gesamt, erwartet);
    // Both rates of the history, and the stretch without one, are among the groups.
    if (!fall.verlauf.empty()) {
      std::set<std::optional<double>> saetze;
      for (const auto& [k, wert] : gesamt) saetze.insert(std::get<5>(k));
      EXPECT_EQ(saetze, (std::set<std::optional<double>>{std::nullopt, 20.0, 30.0}));
    }
  }
  // A service whose begin is missing counts in the whole period only, in no year.
  {
    db::Connection db = test::verbindung();
    db.execute("DELETE FROM StundenSaetze WHERE benutzer_id = ?", {clara});
    test::fuegeDienstEin(db, clara, marien, a, ms(2024, 2, 1, 10), ms(2024, 2, 1, 11), "1");
    db.execute("UPDATE Dienste SET datum_von = NULL WHERE km = '1'");
  }
  std::int64_t ohneJahr = 0;
  for (const UebersichtPosten& p :
       JahresUebersichtAbfrage(host.app.database()).posten(clara, std::nullopt)) {
    if (p.abschnitt == 0) {
      ohneJahr += p.anzahl;
      EXPECT_EQ(p.satz, 23.45);
    }
  }
  EXPECT_EQ(ohneJahr, 1);
}

TEST_F(JahresUebersichtStateTest, SumsPerEmployerAndTotalAsTheStatementComputesThem) {
  JahresUebersichtState state(host, host.app);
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
  // 269,68 € and 128,98 € as paid; 17 hours at the rate would be 398,65 €.
  EXPECT_EQ(JahresUebersichtState::euro(*state.summe().betrag), "398,66\u00a0€");
  EXPECT_EQ(JahresUebersichtState::kilometer(state.summe().km), "40,75");

  ASSERT_EQ(state.gruppen().size(), 3u);
  EXPECT_EQ(state.gruppen()[0].gruppe, "A");
  EXPECT_EQ(state.gruppen()[0].anzahl, 3);
  EXPECT_EQ(state.gruppen()[1].anzahl, 2);
  EXPECT_DOUBLE_EQ(state.gruppen()[2].stunden, 3.0);
}

// The figures are read on the worker: until they are there the screen says it loads, and a
// year chosen meanwhile gets its own figures after them.
TEST_F(JahresUebersichtStateTest, ZahlenKommenVomArbeiter) {
  host.haltArbeit = true;
  JahresUebersichtState state(host, host.app);
  ASSERT_EQ(host.arbeit.size(), 1u);
  EXPECT_EQ(state.leerText(), std::string(JahresUebersichtState::kLaedt));
  EXPECT_TRUE(state.zeilen().empty());
  EXPECT_TRUE(state.zeitraeume().empty());
  const int vorher = host.redraws;
  host.arbeiteEinenAuftrag();
  EXPECT_GT(host.redraws, vorher);
  EXPECT_EQ(state.zeitraumText(), "Jahr 2024");
  EXPECT_FALSE(state.leerText());
  EXPECT_EQ(state.summe().anzahl, 7);

  const std::size_t stand = state.stand();
  state.waehleZeitraum(state.zeitraeume().size() - 1);
  ASSERT_EQ(host.arbeit.size(), 1u);
  EXPECT_EQ(state.summe().anzahl, 7) << "the year's figures stay until the new ones are there";
  host.arbeiteEinenAuftrag();
  EXPECT_GT(state.stand(), stand);
  EXPECT_EQ(state.zeitraumText(), JahresUebersichtState::kGesamterZeitraum);
  EXPECT_GT(state.summe().anzahl, 7);
}

// The years are found from the stored begins in the order the rows come, with gaps between
// them and services around local New Year's midnight.
TEST(JahresUebersichtAbfrageTest, JahreMitDienstenAusLueckenUndUmMitternacht) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  test::frischeDatenbank();
  db::Connection db = test::verbindung();
  const auto benutzer = test::fuegeBenutzerEin(db, "Clara");
  // Two employers: whichever index the rows come by, the years arrive out of order.
  const auto marien = test::fuegeGemeindeEin(db, "St. Marien");
  const auto jakob = test::fuegeGemeindeEin(db, "St. Jakob");
  const auto entgelt = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 1.0);
  for (const auto& [gemeinde, beginn] : {std::pair{marien, LocalDateTime{2016, 6, 1, 10, 0}},
                                         std::pair{marien, LocalDateTime{2024, 6, 1, 10, 0}},
                                         std::pair{jakob, LocalDateTime{2019, 1, 1, 0, 0}},
                                         std::pair{jakob, LocalDateTime{2019, 12, 31, 23, 30}},
                                         std::pair{jakob, LocalDateTime{2022, 1, 1, 0, 30}},
                                         std::pair{marien, LocalDateTime{2024, 12, 31, 23, 59}}}) {
    const std::int64_t von = toEpochMillis(beginn);
    test::fuegeDienstEin(db, benutzer, gemeinde, entgelt, von, von + 3600000, "");
  }
  // A year whose only service lost its employer is not one of them.
  const std::int64_t verwaist = toEpochMillis({2017, 3, 1, 10, 0});
  test::fuegeDienstEin(db, benutzer, jakob + 100, entgelt, verwaist, verwaist + 3600000, "");
  test::FakeHost host;
  EXPECT_EQ(JahresUebersichtAbfrage(host.app.database()).jahreMitDiensten(benutzer),
            (std::vector<int>{2024, 2022, 2019, 2016}));
}

TEST_F(JahresUebersichtStateTest, YearChooserOffersYearsWithServicesNewestFirstAndTheWhole) {
  struct Fall {
    int heute;
    std::string gewaehlt;
  };
  // This year when it has services, else the newest.
  for (const Fall& fall : {Fall{2024, "2024"}, Fall{2023, "2023"}, Fall{2030, "2025"}}) {
    host.app.uhr().stelle(LocalDateTime{fall.heute, 6, 1, 12, 0});
    JahresUebersichtState state(host, host.app);
    std::vector<std::string> texte;
    for (const auto& z : state.zeitraeume()) texte.push_back(z.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"2025", "2024", "2023", "Gesamter Zeitraum"}));
    EXPECT_EQ(state.zeitraeume()[state.zeitraumIndex()].text, fall.gewaehlt);
  }

  host.app.uhr().stelle(LocalDateTime{2024, 12, 31, 23, 59});
  JahresUebersichtState state(host, host.app);
  state.waehleZeitraum(3);
  EXPECT_EQ(state.abschnitteTitel(), "Dienste je Jahr");
  ASSERT_EQ(state.abschnitte().size(), 3u);
  EXPECT_EQ(state.abschnitte()[0].kurz, "2023");
  EXPECT_EQ(state.summe().anzahl, 9);
  EXPECT_EQ(state.pdfDateiName(), "jahresuebersicht_gesamt.pdf");
}

// Such a text is named as the statement names it, service by service, and counts in none of
// the kilometre figures.
TEST_F(JahresUebersichtStateTest, KmTextsThatAreNoNumberAreNamedAndMarkTheirEmployer) {
  JahresUebersichtState state(host, host.app);
  const Zeile& marienZeile = zeileVon(state, "St. Marien");
  EXPECT_EQ(marienZeile.ungueltigeKm, std::vector<std::string>{"zwölf"});
  EXPECT_EQ(JahresUebersichtState::kmHinweis(marienZeile),
            "Die Kilometerangabe „zwölf“ beim Dienst vom 20.03.2024 für „St. Marien“ ist keine "
            "Zahl. Die Kilometerangabe „zwölf“ beim Dienst vom 20.05.2024 für „St. Marien“ ist "
            "keine Zahl.");
  EXPECT_EQ(JahresUebersichtState::kmHinweis(zeileVon(state, "St. Jakob")), "");
  // "12,5", "" and " 12 ": two services with km, there and back without a rate.
  EXPECT_DOUBLE_EQ(marienZeile.km, 24.5);
  EXPECT_EQ(marienZeile.fahrt.dienste, 2);
  EXPECT_DOUBLE_EQ(marienZeile.fahrt.kilometer, 49);
  EXPECT_FALSE(marienZeile.fahrt.betrag);
  EXPECT_EQ(JahresUebersichtState::fahrtText(marienZeile),
            "2 Dienste mit km, 49 km gefahren, kein Kilometergeld");
  EXPECT_EQ(state.summe().fahrt.keineZahl.size(), 2u);

  Zeile zwei;
  zwei.name = "St. Paul";
  zwei.fahrt.keineZahl = {{ms(2024, 3, 3, 10), Kilometer("ca. 8")},
                          {ms(2024, 4, 7, 10), Kilometer("?")}};
  EXPECT_EQ(JahresUebersichtState::kmHinweis(zwei),
            "Die Kilometerangabe „ca. 8“ beim Dienst vom 03.03.2024 für „St. Paul“ ist keine "
            "Zahl. Die Kilometerangabe „?“ beim Dienst vom 07.04.2024 für „St. Paul“ ist keine "
            "Zahl.");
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
  JahresUebersichtState state(host, host.app);
  ASSERT_EQ(state.abschnitte().size(), 12u);
  std::vector<std::int64_t> jeMonat;
  for (const auto& abschnitt : state.abschnitte()) jeMonat.push_back(abschnitt.anzahl);
  EXPECT_EQ(jeMonat, (std::vector<std::int64_t>{1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(state.zeitraeume().size(), 2u);  // 2024 only: nothing slips into 2023
}

TEST_F(JahresUebersichtStateTest, ArrowKeysStepThroughTheMonthsWithTheirNumbers) {
  JahresUebersichtState state(host, host.app);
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
    JahresUebersichtState state(host, host.app);
    EXPECT_EQ(state.leerText(), JahresUebersichtState::kKeinBenutzer);
    EXPECT_TRUE(state.zeilen().empty());
  }
  {
    host.app.setAktuelleBenutzerNr(robert);
    test::verbindung().execute("DELETE FROM Dienste WHERE benutzer_id = ?", {robert});
    JahresUebersichtState state(host, host.app);
    EXPECT_EQ(state.leerText(), JahresUebersichtState::kKeineDiensteUeberhaupt);
    ASSERT_EQ(state.zeitraeume().size(), 1u);
    EXPECT_EQ(state.abschnitteBeschreibung(), JahresUebersichtState::kKeineDiensteUeberhaupt);
  }
  {
    // Robert has no rate: numbers stay, pay becomes a sentence.
    db::Connection db = test::verbindung();
    test::fuegeDienstEin(db, robert, marien, a, ms(2024, 2, 1, 10), ms(2024, 2, 1, 11), "5");
    JahresUebersichtState state(host, host.app);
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

TEST_F(JahresUebersichtStateTest, TotalPayIsTheSumOfTheEmployersAsTheyAreShown) {
  // Four employers, one substitute service each: 0,7 hours at 23,45 € are 16,415 €, which
  // each statement shows (and each employer pays) as 16,42 €. Unrounded, the four add up to
  // 65,66 €; the total must be what is paid, 65,68 €.
  db::Connection db = test::verbindung();
  db.execute("DELETE FROM Dienste");
  const auto v = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.7);
  const auto petri = test::fuegeGemeindeEin(db, "St. Petri", "3");
  const auto ulrich = test::fuegeGemeindeEin(db, "St. Ulrich", "3");
  for (const auto wo : {marien, jakob, petri, ulrich}) {
    test::fuegeDienstEin(db, clara, wo, v, ms(2024, 5, 5, 10), ms(2024, 5, 5, 11), "3");
  }
  JahresUebersichtState state(host, host.app);
  ASSERT_EQ(state.zeilen().size(), 4u);
  Geld zeilenSumme;
  for (const Zeile& z : state.zeilen()) {
    ASSERT_TRUE(z.betrag);
    EXPECT_EQ(JahresUebersichtState::euro(*z.betrag), "16,42\u00a0€") << z.name;
    zeilenSumme += *z.betrag;
  }
  ASSERT_TRUE(state.summe().betrag);
  EXPECT_EQ(state.summe().betrag->cent(), zeilenSumme.cent());
  EXPECT_EQ(JahresUebersichtState::euro(*state.summe().betrag), "65,68\u00a0€");
}

TEST(JahresUebersichtFormate, TextsOfTheScreen) {
  EXPECT_EQ(JahresUebersichtState::euro(Geld::ausCent(123456789)), "1.234.567,89\u00a0€");
  EXPECT_EQ(JahresUebersichtState::stunden(17), "17,00");
  EXPECT_EQ(JahresUebersichtState::kilometer(1250.5), "1.250,5");
  EXPECT_EQ(JahresUebersichtState::kilometer(300), "300");
  EXPECT_EQ(JahresUebersichtState::anzahlText(1), "1 Dienst");
}

// Any two of the employer colours stay apart, in normal sight and for the red-green
// deficiencies; further rows repeat the order darker, never the same colour.
TEST(JahresUebersichtFormate, DienstgeberFarbenBleibenUnterscheidbar) {
  constexpr std::size_t n = JahresUebersichtState::kEigeneFarben;
  std::vector<Farbe> farben;
  for (std::size_t i = 0; i < 2 * n; ++i) {
    const auto f = farbeAusHex(JahresUebersichtState::gemeindeFarbe(i));
    ASSERT_TRUE(f.has_value()) << i;
    farben.push_back(*f);
  }
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      EXPECT_GE(farbAbstand(farben[a], farben[b]), 10) << a << " " << b;
      EXPECT_GE(farbAbstand(protanSicht(farben[a]), protanSicht(farben[b])), 10) << a << " " << b;
      EXPECT_GE(farbAbstand(deutanSicht(farben[a]), deutanSicht(farben[b])), 10) << a << " " << b;
    }
    EXPECT_LT(leuchtdichte(farben[n + a]), leuchtdichte(farben[a])) << a;
    EXPECT_GE(farbAbstand(farben[n + a], farben[a]), 10) << a;
  }
}

TEST_F(JahresUebersichtStateTest, PdfIsWrittenWholeWhereChosenWithTheExportsMessages) {
  const fs::path ordner = test::freshDir("jahr_pdf");
  const std::vector<unsigned char> bytes = {'%', 'P', 'D', 'F'};
  JahresUebersichtState state(host, host.app);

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

// The page is made by the export module and shows what the screen shows; once saved, it can be
// printed from the screen.
TEST_F(JahresUebersichtStateTest, PdfKommtAusDemExportmodulMitDenZahlenDerSeite) {
  const fs::path ziel = test::freshDir("jahr_modul") / "jahr.pdf";
  JahresUebersichtState state(host, host.app);
  EXPECT_FALSE(state.letztePdf());
  host.saveAnswers = {ziel.string()};
  state.alsPdfSpeichern();
  ASSERT_EQ(host.snacks,
            std::vector<std::string>{"PDF-Datei in " + ziel.string() + " gespeichert."});
  ASSERT_EQ(host.actions.size(), 1u);
  EXPECT_EQ(host.actions[0].label, "Öffnen");
  EXPECT_EQ(state.letztePdf(), ziel.string());
  state.drucken();
  EXPECT_EQ(host.printed, std::vector<std::string>{ziel.string()});

  EXPECT_NE(test::pdfInfo(ziel).find("Pages:           1"), std::string::npos);
  const std::string text = test::einfacheLeerzeichen(test::pdfText(ziel));
  const Zeile& marienZeile = zeileVon(state, "St. Marien");
  const std::string marien = "St. Marien 5 " + JahresUebersichtState::stunden(marienZeile.stunden);
  for (const std::string& stueck :
       {std::string("Jahresübersicht – Jahr 2024"), std::string("Clara · Stand 31.12.2024"), marien,
        "Summe 7 " + JahresUebersichtState::stunden(state.summe().stunden), std::string("„zwölf“"),
        std::string("Dienste je Monat"), std::string("Mär"),
        std::string("Dienste je Vergütungsgruppe"),
        "Fahrten: St. Jakob " + JahresUebersichtState::fahrtText(zeileVon(state, "St. Jakob")),
        "zusammen " + JahresUebersichtState::fahrtText(state.summe())}) {
    EXPECT_NE(text.find(stueck), std::string::npos) << stueck << "\nin: " << text;
  }
  EXPECT_NE(test::pdfFonts(ziel).find("SourceSansPro"), std::string::npos);
  const std::string iso = test::ausgabeVon("pdfinfo -isodates " + test::inAnfuehrung(ziel));
  EXPECT_NE(iso.find("CreationDate:    2024-12-31T23:59:00+01\n"), std::string::npos) << iso;
}

// Employers in the order a German reader looks for them, on the screen and in its PDF alike:
// "Ökumenisches Zentrum" before "St. Jakob", not after "St. Marien" as by bytes.
TEST_F(JahresUebersichtStateTest, EmployersInGermanOrder) {
  {
    db::Connection db = test::verbindung();
    for (const char* name : {"Ökumenisches Zentrum", "St. Petri", "auferstehung"}) {
      const auto wo = test::fuegeGemeindeEin(db, name, "1");
      test::fuegeDienstEin(db, clara, wo, a, ms(2024, 2, 4, 10), ms(2024, 2, 4, 11));
    }
  }
  JahresUebersichtState state(host, host.app);
  std::vector<std::string> namen;
  for (const Zeile& z : state.zeilen()) namen.push_back(z.name);
  EXPECT_EQ(namen, (std::vector<std::string>{"auferstehung", "Ökumenisches Zentrum", "St. Jakob",
                                             "St. Marien", "St. Petri"}));
}

}  // namespace
}  // namespace orvel
