#include "screens/kalender/kalender_export_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "feste_zeitzone.h"
#include "kalender_daten.h"
#include "screens/kalender/kalender_import_state.h"
#include "test_home.h"
#include "util/zeit.h"

namespace orvel {
namespace {

using test::lokalMs;

struct Datenbank : test::KalenderStammdaten {
  using KalenderStammdaten::KalenderStammdaten;

  // Every service as employer, item, times, km and remark.
  std::vector<std::string> dienste() {
    auto c = host.app.database().open();
    std::vector<std::string> z;
    for (const db::Row& r : c.select(
             "SELECT g.name, e.artDesDienstes, d.datum_von, d.datum_bis, d.stundenGenau, d.km, "
             "d.bemerkung FROM Dienste d JOIN Gemeinde g USING (gemeinde_id) JOIN "
             "EntgeltTabelle e USING (entgelt_id) ORDER BY d.datum_von")) {
      z.push_back(r.text("name") + "|" + r.text("artDesDienstes") + "|" +
                  std::to_string(r.integer("datum_von")) + "|" +
                  std::to_string(r.integer("datum_bis")) + "|" +
                  std::to_string(r.integer("stundenGenau")) + "|" + r.text("km") + "|" +
                  r.text("bemerkung"));
    }
    return z;
  }
};

std::string lesen(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(KalenderExportState, EigenerImportDesExportsGibtDieselbenDiensteZurueck) {
  test::FesteZeitzone zone("Europe/Berlin");
  Datenbank a("kalender_rund_a");
  {
    auto c = a.host.app.database().open();
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.abendmahl, lokalMs(2024, 3, 31, 10),
                         lokalMs(2024, 3, 31, 11, 15), "12,5", "Orgel, Chor; Bläser");
    test::fuegeDienstEin(c, a.benutzer, a.birkenfeld, a.gottesdienst, lokalMs(2024, 10, 27, 9, 30),
                         lokalMs(2024, 10, 27, 10, 30), "", "Zeile 1\nZeile 2");
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.gottesdienst, lokalMs(2024, 12, 24, 23),
                         lokalMs(2024, 12, 25, 0, 30), "3", "");
  }
  a.host.app.uhr().stelle(LocalDateTime{2031, 2, 3, 12, 0});
  KalenderExportState exportState(a.host, a.host.app);
  const std::string pfad = (test::freshDir("kalender_rund_datei") / "dienste.ics").string();
  a.host.saveAnswers.push_back(pfad);
  exportState.datenExportieren();
  EXPECT_EQ(a.host.saveNames.back(), KalenderExportState::kDateiName);
  EXPECT_EQ(a.host.snacks.back(), "Kalenderdatei nach " + pfad + " gespeichert.");
  const std::string ics = lesen(pfad);
  // Each event is stamped with the moment of the export, by the context's clock.
  EXPECT_NE(ics.find("DTSTAMP:20310203T110000Z"), std::string::npos) << ics;

  Datenbank b("kalender_rund_b");
  KalenderImportState import(b.host, b.host.app);
  import.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  import.textLaden(ics);
  ASSERT_EQ(import.zeilen().size(), 3u);
  import.uebernehmen();
  EXPECT_EQ(b.dienste(), a.dienste());

  // Read back into the database it came from, it adds nothing.
  KalenderImportState zurueck(a.host, a.host.app);
  zurueck.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  zurueck.textLaden(ics);
  EXPECT_TRUE(zurueck.zeilen().empty());
  EXPECT_EQ(zurueck.bereitsUebernommen(), 3u);
}

// The description names the service's Sunday or feast in its employer's church year before the
// remark and the km; the file carries it, and an import of the file leaves it out of the remark.
TEST(KalenderExportState, BeschreibungNenntDenTagImKirchenjahr) {
  test::FesteZeitzone zone("Europe/Berlin");
  Datenbank a("kalender_kirchenjahr");
  {
    auto c = a.host.app.database().open();
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE gemeinde_id = ?",
              {a.birkenfeld});
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.gottesdienst, lokalMs(2024, 12, 1, 10),
                         lokalMs(2024, 12, 1, 11), "12", "mit Chor");
    test::fuegeDienstEin(c, a.benutzer, a.birkenfeld, a.gottesdienst, lokalMs(2024, 12, 8, 10),
                         lokalMs(2024, 12, 8, 11), "", "");
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.probe, lokalMs(2024, 12, 3, 19),
                         lokalMs(2024, 12, 3, 21), "", "Probe");
  }
  KalenderExportState state(a.host, a.host.app);
  std::vector<std::string> beschreibungen;
  for (const auto& e : state.eintraege()) beschreibungen.push_back(e.beschreibung);
  EXPECT_EQ(beschreibungen, (std::vector<std::string>{"Kirchenjahr: 1. Advent\nmit Chor\nkm: 12",
                                                      "Probe", "Kirchenjahr: 2. Adventssonntag"}));

  const std::string pfad = (test::freshDir("kalender_kirchenjahr_datei") / "d.ics").string();
  a.host.saveAnswers.push_back(pfad);
  state.datenExportieren();
  const std::string ics = lesen(pfad);
  EXPECT_NE(ics.find("DESCRIPTION:Kirchenjahr: 1. Advent\\nmit Chor\\nkm: 12"), std::string::npos)
      << ics;

  Datenbank b("kalender_kirchenjahr_b");
  KalenderImportState import(b.host, b.host.app);
  import.setZeitraum(lokalMs(2024, 1, 1), lokalMs(2025, 1, 1));
  import.textLaden(ics);
  ASSERT_EQ(import.zeilen().size(), 3u);
  import.uebernehmen();
  EXPECT_EQ(b.dienste(), a.dienste());
}

TEST(KalenderExportState, HakenUndZeitraumWaehlenDieDiensteAus) {
  test::FesteZeitzone zone("Europe/Berlin");
  Datenbank a("kalender_auswahl");
  {
    auto c = a.host.app.database().open();
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.abendmahl, lokalMs(2024, 1, 7, 10),
                         lokalMs(2024, 1, 7, 11));
    test::fuegeDienstEin(c, a.benutzer, a.birkenfeld, a.gottesdienst, lokalMs(2024, 2, 4, 10),
                         lokalMs(2024, 2, 4, 11));
    test::fuegeDienstEin(c, a.benutzer, a.marien, a.gottesdienst, lokalMs(2024, 3, 3, 10),
                         lokalMs(2024, 3, 3, 11));
  }
  KalenderExportState state(a.host, a.host.app);
  ASSERT_EQ(state.gemeindeAnzahl(), 2u);
  const auto titel = [&] {
    std::vector<std::string> t;
    for (const auto& e : state.eintraege()) t.push_back(e.titel + "@" + e.ort);
    return t;
  };
  // The place is the employer's name and address, as the fixture rows store it.
  const std::string anschrift = ", Kirchweg 2, 54321 Hollweide";
  EXPECT_EQ(titel(), (std::vector<std::string>{"Gottesdienst mit Abendmahl@St. Marien" + anschrift,
                                               "Gottesdienst@Ev. Kirche Birkenfeld" + anschrift,
                                               "Gottesdienst@St. Marien" + anschrift}));
  for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
    state.setGemeindeChecked(i, state.gemeindeName(i) == "St. Marien");
  }
  state.setDatumVon(lokalMs(2024, 2, 1));
  EXPECT_EQ(titel(), std::vector<std::string>{"Gottesdienst@St. Marien" + anschrift});
}

}  // namespace
}  // namespace orvel
