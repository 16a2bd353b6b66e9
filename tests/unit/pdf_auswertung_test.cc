#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "daten/export_repository.h"
#include "db/connection.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "reports/pdf_auswertung.h"

namespace orvel {
namespace {

const std::string kLeer(10, '_');

db::Connection frischeVerbindung() {
  test::frischeDatenbank();
  return test::verbindung();
}
constexpr std::int64_t kStunde = 3600000;

// Clara and Robert; St. Marien, St. Petri and an employer without services. Each test adds
// its own pay-rate items and services.
class PdfAuswertungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clara = test::fuegeBenutzerEin(db, "Clara");
    robert = test::fuegeBenutzerEin(db, "Robert");
    marien = test::fuegeGemeindeEin(db, "St. Marien");
    petri = test::fuegeGemeindeEin(db, "St. Petri");
    leer = test::fuegeGemeindeEin(db, "Leer");
  }

  std::int64_t entgelt(const char* gruppe, const char* art, double faktor) {
    return test::fuegeEntgeltEin(db, gruppe, art, faktor);
  }
  void dienst(std::int64_t benutzer, std::int64_t gemeinde, std::int64_t was, std::int64_t von,
              std::int64_t dauer = kStunde) {
    test::fuegeDienstEin(db, benutzer, gemeinde, was, von, von + dauer);
  }

  // The whole tally of one of Clara's employers, as the export runs it.
  PdfZaehlung auswerten(std::int64_t gemeinde, std::optional<std::int64_t> von = std::nullopt,
                        std::optional<std::int64_t> bis = std::nullopt) {
    auto z = daten.formularZaehlungen(clara, {gemeinde}, von, bis);
    return PdfAuswertung::zaehlung(z.anzahlen[gemeinde], z.minimum,
                                   std::move(z.kasualien[gemeinde]));
  }

  test::FakeHost host;
  db::Connection db = frischeVerbindung();
  daten::ExportRepository daten{host.app.database()};
  std::int64_t clara = 0, robert = 0, marien = 0, petri = 0, leer = 0;
};

TEST_F(PdfAuswertungTest, ZaehltJeGruppeNurDieserGemeindeUndDiesesBenutzers) {
  const auto a = entgelt("A", "HGD mit AM", 2.0);
  const auto b = entgelt("B", "HGD", 1.5);
  const auto d = entgelt("D", "Trauung", 1.5);
  for (auto was : {a, a, a, b, d, d, entgelt("I", "Chorprobe", 1.0), entgelt("M", "Musik", 1.0),
                   entgelt("U", "Unterricht", 1.0), entgelt("V", "Vertretung", 1.0)}) {
    dienst(clara, marien, was, 1000 * was);
  }
  dienst(clara, petri, a, 5000);    // other employer
  dienst(robert, marien, a, 6000);  // other user
  const auto zaehlung = auswerten(marien);
  EXPECT_EQ(zaehlung.anzahlA, "3");
  EXPECT_EQ(zaehlung.anzahlB, "1");
  EXPECT_EQ(zaehlung.anzahlC, kLeer);
  EXPECT_EQ(zaehlung.anzahlD, "2");
  EXPECT_EQ(zaehlung.leerFeld, kLeer);
}

// A service belongs to the period in which it begins: the end bound compares the begin, so that
// two adjacent periods together count every service once, one across the bound too.
TEST_F(PdfAuswertungTest, DienstGehoertZumZeitraumSeinesBeginns) {
  const auto a = entgelt("A", "HGD mit AM", 2.0);
  const auto d = entgelt("D", "Christnacht", 3.0);
  entgelt("D", "Trauung", 1.0);
  const std::int64_t anfang = 1709251200000;
  const std::int64_t grenze = anfang + 10 * kStunde;  // the end of one period
  dienst(clara, marien, a, anfang - 1);               // begins before the first period
  dienst(clara, marien, a, anfang);                   // begins exactly at its start
  dienst(clara, marien, a, grenze - kStunde);         // ends exactly at its end
  dienst(clara, marien, d, grenze - kStunde / 2);     // begins in it, ends in the next
  dienst(clara, marien, a, grenze);                   // begins exactly at its end
  dienst(clara, marien, a, grenze + 1);               // begins in the next period
  struct Fall {
    std::optional<std::int64_t> von, bis;
    const char* anzahlA;
    const char* anzahlD;
  };
  for (auto [von, bis, anzahlA, anzahlD] :
       {Fall{anfang, grenze, "3", "1"}, Fall{grenze + 1, std::nullopt, "1", kLeer.c_str()},
        Fall{std::nullopt, grenze, "4", "1"}, Fall{anfang, std::nullopt, "4", "1"},
        Fall{std::nullopt, std::nullopt, "5", "1"}}) {
    SCOPED_TRACE(::testing::Message() << von.value_or(0) << "/" << bis.value_or(0));
    const auto zaehlung = auswerten(marien, von, bis);
    EXPECT_EQ(zaehlung.anzahlA, anzahlA);
    EXPECT_EQ(zaehlung.anzahlD, anzahlD);
    // The longer group-D service is listed where it is counted.
    EXPECT_EQ(zaehlung.kasualien.size(), std::string(anzahlD) == "1" ? 1u : 0u);
  }
}

TEST_F(PdfAuswertungTest, GemeindeOhneDiensteHatNurLeereFelder) {
  entgelt("D", "Trauung", 1.5);
  dienst(clara, marien, entgelt("D", "Taufe", 2.5), 1000);
  const auto zaehlung = auswerten(leer);
  for (const auto& anzahl :
       {zaehlung.anzahlA, zaehlung.anzahlB, zaehlung.anzahlC, zaehlung.anzahlD}) {
    EXPECT_EQ(anzahl, kLeer);
  }
  EXPECT_TRUE(zaehlung.kasualien.empty());
}

TEST_F(PdfAuswertungTest, LaengereKasualienUeberDemKleinstenFaktor) {
  const auto trauung = entgelt("D", "Trauung", 1.5);
  const auto beerdigung = entgelt("D", "Beerdigung", 2.5);
  const auto taufe = entgelt("D", "Taufe", 3.0);
  dienst(clara, marien, trauung, 1000);
  dienst(clara, marien, beerdigung, 2000);
  dienst(clara, marien, taufe, 3000);
  dienst(clara, marien, taufe, 3000);  // same begin: one row
  dienst(clara, marien, entgelt("A", "HGD", 9.0), 4000);
  const auto zaehlung = auswerten(marien);
  ASSERT_TRUE(zaehlung.minimum);
  EXPECT_EQ(*zaehlung.minimum, 1.5);
  ASSERT_EQ(zaehlung.kasualien.size(), 2u);
  EXPECT_EQ(zaehlung.kasualien[0].dienstart, "Beerdigung");
  EXPECT_EQ(zaehlung.kasualien[0].stundenFaktor, 2.5);
  EXPECT_EQ(zaehlung.kasualien[0].datumVon, 2000);
  EXPECT_EQ(zaehlung.kasualien[0].datumBis, 2000 + kStunde);
  EXPECT_EQ(zaehlung.kasualien[1].dienstart, "Taufe");
  EXPECT_EQ(zaehlung.kasualien[1].stundenFaktor, 3.0);
  EXPECT_EQ(zaehlung.anzahlD, "4");
}

TEST_F(PdfAuswertungTest, MinimumWirdGenauVerglichen) {
  // Read back and bound again, the minimum must compare as the very value stored: else the
  // smallest item would count as longer, or the next larger one drop out.
  const double werte[] = {0.1 + 0.2, 1.0 / 3, 1.5,    123456789.0,
                          1e22,      1e-300,  5e-324, std::numeric_limits<double>::max() / 2};
  for (double minimum : werte) {
    SCOPED_TRACE(minimum);
    db.executeScript("DELETE FROM EntgeltTabelle; DELETE FROM Dienste;");
    const auto kurz = entgelt("D", "Kurz", minimum);
    const auto laenger = entgelt("D", "Etwas länger", std::nextafter(minimum, 1e300 * 1e300));
    dienst(clara, marien, kurz, 1000);
    dienst(clara, marien, laenger, 2000);
    const auto zaehlung = auswerten(marien);
    ASSERT_EQ(zaehlung.kasualien.size(), 1u);
    EXPECT_EQ(zaehlung.kasualien[0].dienstart, "Etwas länger");
  }
}

TEST_F(PdfAuswertungTest, OhneGruppeDGibtEsKeinMinimumUndKeineKasualien) {
  dienst(clara, marien, entgelt("A", "HGD", 2.0), 1000);
  const auto zaehlung = auswerten(marien);
  EXPECT_FALSE(zaehlung.minimum);
  EXPECT_EQ(zaehlung.anzahlA, "1");
  EXPECT_TRUE(zaehlung.kasualien.empty());
}

// The form of several employers reads their tallies together; each copy still holds only its
// own: the counts, and the longer group-D services even where two begin at the same moment.
TEST_F(PdfAuswertungTest, MehrereGemeindenZugleichBleibenGetrennt) {
  entgelt("D", "Trauung", 1.0);
  const auto taufe = entgelt("D", "Taufe", 2.0);
  const auto a = entgelt("A", "HGD", 2.0);
  dienst(clara, marien, taufe, 1000);
  dienst(clara, marien, a, 2000);
  dienst(clara, marien, a, 3000);
  dienst(clara, petri, taufe, 1000);
  dienst(clara, petri, taufe, 5000);
  dienst(clara, leer, a, 7000);  // an employer not asked for
  auto z = daten.formularZaehlungen(clara, {marien, petri}, std::nullopt, std::nullopt);
  EXPECT_EQ(z.anzahlen.count(leer), 0u);
  const auto m = PdfAuswertung::zaehlung(z.anzahlen[marien], z.minimum, z.kasualien[marien]);
  const auto p = PdfAuswertung::zaehlung(z.anzahlen[petri], z.minimum, z.kasualien[petri]);
  EXPECT_EQ(m.anzahlA, "2");
  EXPECT_EQ(m.anzahlD, "1");
  EXPECT_EQ(p.anzahlA, kLeer);
  EXPECT_EQ(p.anzahlD, "2");
  ASSERT_EQ(m.kasualien.size(), 1u);
  EXPECT_EQ(m.kasualien[0].datumVon, 1000);
  ASSERT_EQ(p.kasualien.size(), 2u);
  EXPECT_EQ(p.kasualien[0].datumVon, 1000);
  EXPECT_EQ(p.kasualien[1].datumVon, 5000);
  EXPECT_TRUE(daten.formularZaehlungen(clara, {}, std::nullopt, std::nullopt).anzahlen.empty());
}

}  // namespace
}  // namespace orvel
