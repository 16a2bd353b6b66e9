#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>

#include "daten/export_repository.h"
#include "reports/export_fehler.h"
#include "reports/pdf_auswertung.h"

namespace orvel {
namespace {

using Zeilen = std::vector<PdfAuswertung::Zeile>;

const std::string kLeer(10, '_');

class PdfAuswertungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &_db), SQLITE_OK);
    ausfuehren(
        "CREATE TABLE Benutzer (benutzer_id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE Gemeinde (gemeinde_id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE EntgeltTabelle (entgelt_id INTEGER PRIMARY KEY, artDesDienstes TEXT,"
        "  gruppe TEXT, stundenFaktor REAL);"
        "CREATE TABLE Dienste (dienste_id INTEGER PRIMARY KEY, benutzer_id INTEGER,"
        "  gemeinde_id INTEGER, entgelt_id INTEGER, datum_von INTEGER, datum_bis INTEGER);"
        "INSERT INTO Benutzer VALUES (1, 'Clara'), (2, 'Robert');"
        "INSERT INTO Gemeinde VALUES (10, 'St. Marien'), (20, 'St. Petri'), (30, 'Leer');");
  }
  void TearDown() override { sqlite3_close(_db); }

  void ausfuehren(const std::string& sql) {
    char* fehler = nullptr;
    ASSERT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &fehler), SQLITE_OK) << fehler;
  }

  void dienst(std::int64_t benutzer, std::int64_t gemeinde, std::int64_t entgelt,
              std::int64_t von) {
    ausfuehren(
        "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis)"
        " VALUES (" +
        std::to_string(benutzer) + ", " + std::to_string(gemeinde) + ", " +
        std::to_string(entgelt) + ", " + std::to_string(von) + ", " +
        std::to_string(von + 3600000) + ")");
  }

  Zeilen abfrage(const std::string& sql) {
    sqlite3_stmt* anweisung = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &anweisung, nullptr), SQLITE_OK) << sql;
    Zeilen zeilen;
    while (sqlite3_step(anweisung) == SQLITE_ROW) {
      PdfAuswertung::Zeile zeile;
      for (int s = 0; s < sqlite3_column_count(anweisung); ++s) {
        PdfAuswertung::Wert wert;
        switch (sqlite3_column_type(anweisung, s)) {
          case SQLITE_INTEGER:
            wert = static_cast<std::int64_t>(sqlite3_column_int64(anweisung, s));
            break;
          case SQLITE_FLOAT:
            wert = sqlite3_column_double(anweisung, s);
            break;
          case SQLITE_TEXT:
            wert = std::string(reinterpret_cast<const char*>(sqlite3_column_text(anweisung, s)));
            break;
          default:
            break;
        }
        zeile[sqlite3_column_name(anweisung, s)] = wert;
      }
      zeilen.push_back(std::move(zeile));
    }
    sqlite3_finalize(anweisung);
    return zeilen;
  }

  // The whole tally of one employer, as the export runs it.
  PdfZaehlung auswerten(std::int64_t gemeinde, std::optional<std::int64_t> von = std::nullopt,
                        std::optional<std::int64_t> bis = std::nullopt) {
    auto zaehlZeilen = abfrage(daten::ExportRepository::zaehlAnweisung(1, gemeinde, von, bis));
    auto minimum = PdfAuswertung::minimum(abfrage(daten::ExportRepository::minimumAnweisung()));
    auto kasualien = daten::ExportRepository::kasualienAnweisung(1, gemeinde, minimum, von, bis);
    return PdfAuswertung::zaehlung(zaehlZeilen, minimum,
                                   kasualien ? abfrage(*kasualien) : Zeilen{});
  }

  sqlite3* _db = nullptr;
};

TEST_F(PdfAuswertungTest, ZaehltJeGruppeNurDieserGemeindeUndDiesesBenutzers) {
  ausfuehren(
      "INSERT INTO EntgeltTabelle VALUES (1, 'HGD mit AM', 'A', 2.0), (2, 'HGD', 'B', 1.5),"
      " (3, 'Trauung', 'D', 1.5), (4, 'Chorprobe', 'I', 1.0), (5, 'Musik', 'M', 1.0),"
      " (6, 'Unterricht', 'U', 1.0), (7, 'Vertretung', 'V', 1.0)");
  for (std::int64_t entgelt : {1, 1, 1, 2, 3, 3, 4, 5, 6, 7})
    dienst(1, 10, entgelt, 1000 * entgelt);
  dienst(1, 20, 1, 5000);  // other employer
  dienst(2, 10, 1, 6000);  // other user
  auto zaehlung = auswerten(10);
  EXPECT_EQ(zaehlung.anzahlA, "3");
  EXPECT_EQ(zaehlung.anzahlB, "1");
  EXPECT_EQ(zaehlung.anzahlC, kLeer);
  EXPECT_EQ(zaehlung.anzahlD, "2");
  EXPECT_EQ(zaehlung.leerFeld, kLeer);
}

TEST_F(PdfAuswertungTest, ZeitraumGrenzenZaehlenMit) {
  ausfuehren("INSERT INTO EntgeltTabelle VALUES (1, 'HGD mit AM', 'A', 2.0)");
  const std::int64_t anfang = 1709251200000;
  const std::int64_t stunde = 3600000;
  dienst(1, 10, 1, anfang - 1);                // begins before the period
  dienst(1, 10, 1, anfang);                    // begins exactly at its start
  dienst(1, 10, 1, anfang + 10 * stunde);      // ends exactly at its end
  dienst(1, 10, 1, anfang + 10 * stunde + 1);  // ends after it
  struct Fall {
    std::optional<std::int64_t> von, bis;
    const char* anzahl;
  };
  for (auto [von, bis, anzahl] :
       {Fall{anfang, anfang + 11 * stunde, "2"}, Fall{std::nullopt, anfang + 11 * stunde, "3"},
        Fall{anfang, std::nullopt, "3"}, Fall{std::nullopt, std::nullopt, "4"}}) {
    EXPECT_EQ(auswerten(10, von, bis).anzahlA, anzahl) << von.value_or(0) << "/" << bis.value_or(0);
  }
}

TEST_F(PdfAuswertungTest, GemeindeOhneDiensteHatNurLeereFelder) {
  ausfuehren("INSERT INTO EntgeltTabelle VALUES (1, 'Trauung', 'D', 1.5), (2, 'Taufe', 'D', 2.5)");
  dienst(1, 10, 2, 1000);
  auto zaehlung = auswerten(30);
  for (const auto& anzahl :
       {zaehlung.anzahlA, zaehlung.anzahlB, zaehlung.anzahlC, zaehlung.anzahlD}) {
    EXPECT_EQ(anzahl, kLeer);
  }
  EXPECT_TRUE(zaehlung.kasualien.empty());
}

TEST_F(PdfAuswertungTest, LaengereKasualienUeberDemKleinstenFaktor) {
  ausfuehren(
      "INSERT INTO EntgeltTabelle VALUES (1, 'Trauung', 'D', 1.5), (2, 'Beerdigung', 'D', 2.5),"
      " (3, 'Taufe', 'D', 3.0), (4, 'HGD', 'A', 9.0)");
  dienst(1, 10, 1, 1000);
  dienst(1, 10, 2, 2000);
  dienst(1, 10, 3, 3000);
  dienst(1, 10, 3, 3000);  // same begin: one row
  dienst(1, 10, 4, 4000);
  auto zaehlung = auswerten(10);
  ASSERT_TRUE(zaehlung.minimum);
  EXPECT_EQ(*zaehlung.minimum, 1.5);
  ASSERT_EQ(zaehlung.kasualien.size(), 2u);
  EXPECT_EQ(zaehlung.kasualien[0].dienstart, "Beerdigung");
  EXPECT_EQ(zaehlung.kasualien[0].stundenFaktor, 2.5);
  EXPECT_EQ(zaehlung.kasualien[0].datumVon, 2000);
  EXPECT_EQ(zaehlung.kasualien[0].datumBis, 2000 + 3600000);
  EXPECT_EQ(zaehlung.kasualien[1].dienstart, "Taufe");
  EXPECT_EQ(zaehlung.kasualien[1].stundenFaktor, 3.0);
  EXPECT_EQ(zaehlung.anzahlD, "4");
}

TEST_F(PdfAuswertungTest, MinimumWirdGenauVerglichen) {
  // The minimum goes into the statement as text. Written with too few digits it would let
  // the smallest item count as longer, or the next larger one drop out.
  const double werte[] = {0.1 + 0.2, 1.0 / 3, 1.5,    123456789.0,
                          1e22,      1e-300,  5e-324, std::numeric_limits<double>::max() / 2};
  for (double minimum : werte) {
    SCOPED_TRACE(minimum);
    ausfuehren("DELETE FROM EntgeltTabelle; DELETE FROM Dienste;");
    sqlite3_stmt* einfuegen = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(_db,
                                 "INSERT INTO EntgeltTabelle VALUES (1, 'Kurz', 'D', ?1),"
                                 " (2, 'Etwas länger', 'D', ?2)",
                                 -1, &einfuegen, nullptr),
              SQLITE_OK);
    sqlite3_bind_double(einfuegen, 1, minimum);
    sqlite3_bind_double(einfuegen, 2, std::nextafter(minimum, 1e300 * 1e300));
    ASSERT_EQ(sqlite3_step(einfuegen), SQLITE_DONE);
    sqlite3_finalize(einfuegen);
    dienst(1, 10, 1, 1000);
    dienst(1, 10, 2, 2000);
    auto zaehlung = auswerten(10);
    ASSERT_EQ(zaehlung.kasualien.size(), 1u);
    EXPECT_EQ(zaehlung.kasualien[0].dienstart, "Etwas länger");
  }
}

TEST_F(PdfAuswertungTest, OhneGruppeDGibtEsKeineAnweisungUndKeineKasualien) {
  ausfuehren("INSERT INTO EntgeltTabelle VALUES (1, 'HGD', 'A', 2.0)");
  dienst(1, 10, 1, 1000);
  auto minimum = PdfAuswertung::minimum(abfrage(daten::ExportRepository::minimumAnweisung()));
  EXPECT_FALSE(minimum);
  EXPECT_FALSE(daten::ExportRepository::kasualienAnweisung(1, 10, minimum, std::nullopt, std::nullopt));
  auto zaehlung = auswerten(10);
  EXPECT_EQ(zaehlung.anzahlA, "1");
  EXPECT_TRUE(zaehlung.kasualien.empty());
}

TEST(PdfAuswertung, ZaehlAnweisungWoertlich) {
  EXPECT_EQ(daten::ExportRepository::zaehlAnweisung(4, 17, 1000, 2000),
            "SELECT COUNT(d.entgelt_id) AS AnzABCDid, e.gruppe, g.name\n\n"
            "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
            "            WHERE b.benutzer_id = 4\n"
            "              AND d.gemeinde_id = 17\n"
            "              AND d.benutzer_id = b.benutzer_id\n"
            "              AND d.entgelt_id = e.entgelt_id\n"
            "              AND d.gemeinde_id = g.gemeinde_id AND datum_von >= 1000 "
            "AND datum_bis <= 2000\n"
            "            GROUP BY e.gruppe;");
}

TEST(PdfAuswertung, FalscherSpaltentypIstEinFehler) {
  Zeilen zaehlZeilen{{{"AnzABCDid", std::string("3")}, {"gruppe", std::string("A")}}};
  EXPECT_THROW(PdfAuswertung::zaehlung(zaehlZeilen, std::nullopt, {}), ExportFehler);
  Zeilen ohneBeginn{{{"Dienstart", std::string("Taufe")}, {"stundenFaktor", 2.0}}};
  EXPECT_THROW(PdfAuswertung::zaehlung({}, 1.0, ohneBeginn), ExportFehler);
  EXPECT_THROW(PdfAuswertung::minimum({{{"Minimum", std::string("x")}}}), ExportFehler);
}

}  // namespace
}  // namespace orvel
