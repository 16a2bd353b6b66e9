#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "daten/export_repository.h"
#include "db/connection.h"
#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"

namespace orvel {
namespace {

// The export screens ask only for the user's first entry: whether there is one, and the sender
// block of the report form.
TEST(ExportAbfragen, ErsterDienstSagtObEsEinenGibtUndBringtDenAbsender) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  const auto daten = test::ExportDaten::anlegen(host.app);
  daten::ExportRepository exporte(host.app.database());

  const auto clara = exporte.ersterDienstFuerFormular(daten.clara);
  ASSERT_EQ(clara.size(), 1u);
  EXPECT_EQ(clara[0].nutzerName, "Clara");
  EXPECT_EQ(exporte.ersterDienstFuerAbrechnung(daten.clara).size(), 1u);
  EXPECT_TRUE(exporte.ersterDienstFuerFormular(daten.hanna).empty());

  // The joins still decide: an entry whose pay-rate item is gone does not count, as it did not
  // when every row was read.
  db::Connection c = test::verbindung();
  const std::int64_t weg = test::fuegeEntgeltEin(c, "Z", "Gelöscht", 1.0);
  test::fuegeDienstEin(c, daten.hanna, daten.marien, weg, test::ms(2024, 5, 1, 10),
                       test::ms(2024, 5, 1, 11));
  EXPECT_EQ(exporte.ersterDienstFuerAbrechnung(daten.hanna).size(), 1u);
  c.execute("DELETE FROM EntgeltTabelle WHERE entgelt_id = " + std::to_string(weg));
  EXPECT_TRUE(exporte.ersterDienstFuerAbrechnung(daten.hanna).empty());
}

// Asking each employer whether it has an entry of the user gives the employers, in the same
// order, that a DISTINCT over all of the user's entries gave.
TEST(ExportAbfragen, GemeindenWieDerDistinctUeberAlleDienste) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  const auto daten = test::ExportDaten::anlegen(host.app);
  daten::ExportRepository exporte(host.app.database());
  db::Connection c = test::verbindung();
  for (std::int64_t benutzer : {daten.clara, daten.robert, daten.hanna, std::int64_t{999}}) {
    SCOPED_TRACE(benutzer);
    std::vector<std::int64_t> vorher;
    for (const db::Row& zeile :
         c.select("SELECT DISTINCT g.gemeinde_id FROM Gemeinde AS g, Benutzer AS b, Dienste as d"
                  " WHERE b.benutzer_id = " +
                  std::to_string(benutzer) +
                  " AND d.benutzer_id = b.benutzer_id AND d.gemeinde_id = g.gemeinde_id")) {
      vorher.push_back(zeile.integer("gemeinde_id"));
    }
    std::vector<std::int64_t> abrechnung, formular;
    for (const auto& g : exporte.gemeindenFuerAbrechnung(benutzer))
      abrechnung.push_back(g.gemeindeId);
    for (const auto& g : exporte.gemeindenFuerFormular(benutzer)) formular.push_back(g.gemeindeId);
    EXPECT_EQ(abrechnung, vorher);
    EXPECT_EQ(formular, vorher);
  }
  EXPECT_EQ(exporte.gemeindenFuerFormular(daten.clara).size(), 3u);
}

}  // namespace
}  // namespace orvel
