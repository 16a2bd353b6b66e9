#include "daten/dienste_abfragen.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvel
