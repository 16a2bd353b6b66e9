#include "daten/dienste_abfragen.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "db/connection.h"
#include "export_daten.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "screens/export/pdf_wendholm_export_state.h"

namespace orvel {
namespace {

TEST(DiensteAbfragen, ErsteZeileSagtObEsEinenDienstGibtUndBringtDenAbsender) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  const auto daten = test::ExportDaten::anlegen();
  db::Connection c = db::Connection::openDefault();

  const db::Rows clara =
      DiensteAbfragen::ersteZeile(c, PdfWendholmExportState::datenAnweisung(daten.clara));
  ASSERT_EQ(clara.size(), 1u);
  EXPECT_EQ(clara[0].text("NutzerName"), "Clara");
  EXPECT_EQ(clara[0].integer("benutzer_id"), daten.clara);

  EXPECT_TRUE(
      DiensteAbfragen::ersteZeile(c, PdfWendholmExportState::datenAnweisung(daten.hanna)).empty());

  // The joins of the selection still decide: an entry whose pay-rate item is gone does not
  // count, as it did not when every row was read.
  const std::int64_t weg = test::fuegeEntgeltEin(c, "Z", "Gelöscht", 1.0);
  test::fuegeDienstEin(c, daten.hanna, daten.marien, weg, test::ms(2024, 5, 1, 10),
                       test::ms(2024, 5, 1, 11));
  EXPECT_EQ(
      DiensteAbfragen::ersteZeile(c, PdfWendholmExportState::datenAnweisung(daten.hanna)).size(),
      1u);
  c.execute("DELETE FROM EntgeltTabelle WHERE entgelt_id = " + std::to_string(weg));
  EXPECT_TRUE(
      DiensteAbfragen::ersteZeile(c, PdfWendholmExportState::datenAnweisung(daten.hanna)).empty());
}

std::string wertAlsText(const db::Value& wert) {
  return std::visit(
      [](const auto& w) -> std::string {
        using T = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "NULL";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return "'" + w + "'";
        } else {
          return std::to_string(w);
        }
      },
      wert);
}

std::vector<std::vector<std::string>> alsText(const db::Rows& zeilen) {
  std::vector<std::vector<std::string>> text;
  for (const db::Row& zeile : zeilen) {
    std::vector<std::string> werte;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
      werte.push_back(zeile.columnNames()[i] + "=" + wertAlsText(zeile.at(i)));
    }
    text.push_back(std::move(werte));
  }
  return text;
}

// The employer selection gives exactly the rows, in the same order, that the DISTINCT over all
// of the user's entries gave.
TEST(DiensteAbfragen, GemeindenMitDienstenWieDerDistinctUeberAlleDienste) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  const auto daten = test::ExportDaten::anlegen();
  db::Connection c = db::Connection::openDefault();
  const std::string spalten =
      "g.name, g.name AS GemeindeName, g.gemeindedefault, g.gemeinde_id, g.vereinbarung, "
      "g.taetigseit, g.km";
  for (std::int64_t benutzer : {daten.clara, daten.robert, daten.hanna, std::int64_t{999}}) {
    SCOPED_TRACE(benutzer);
    const db::Rows vorher =
        c.select("SELECT DISTINCT " + spalten +
                 " FROM Gemeinde AS g, Benutzer AS b, Dienste as d WHERE b.benutzer_id = " +
                 std::to_string(benutzer) +
                 " AND d.benutzer_id = b.benutzer_id AND d.gemeinde_id = g.gemeinde_id");
    const db::Rows jetzt = c.select(DiensteAbfragen::gemeindenMitDiensten(spalten, benutzer));
    EXPECT_EQ(alsText(jetzt), alsText(vorher));
  }
  EXPECT_EQ(c.select(DiensteAbfragen::gemeindenMitDiensten("g.name", daten.clara)).size(), 3u);
}

}  // namespace
}  // namespace orvel
