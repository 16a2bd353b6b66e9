#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets.h"
#include "db/connection.h"
#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/kalender/kalender_export_state.h"
#include "test_home.h"

namespace orvel {
namespace {

// What both export screens do alike: the employer list, its check boxes, the period and
// the check for a chosen employer.
template <class State>
class ExportStateTest : public ::testing::Test {
 protected:
  // Fills the database after the members are built, because the fixture turns local dates into
  // milliseconds and needs zone in effect by then.
  void SetUp() override { daten = test::ExportDaten::anlegen(host.app); }

  // Sorted, so the expected names hold whatever order the list has.
  std::vector<std::string> gemeindeNamen(const State& state) const {
    std::vector<std::string> namen;
    for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) namen.push_back(state.gemeindeName(i));
    std::sort(namen.begin(), namen.end());
    return namen;
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::ExportDaten daten;
  test::FakeHost host;
};

using Screens = ::testing::Types<ExcelExportState, PdfWendholmExportState>;
// Each TYPED_TEST below runs once per screen, with TypeParam as the screen's type. The fixture is
// a template, so its members have to be reached through this->.
TYPED_TEST_SUITE(ExportStateTest, Screens);

TYPED_TEST(ExportStateTest, ZeigtNurDienstgeberMitDienstenDesAktuellenBenutzers) {
  TypeParam state(this->host, this->host.app);
  EXPECT_TRUE(state.hatDaten());
  EXPECT_EQ(state.titel(), TypeParam::kTitel);
  EXPECT_EQ(state.benutzerName(), "Clara");
  EXPECT_EQ(state.benutzerStrasse(), "Domplatz 1");
  EXPECT_EQ(state.benutzerOrt(), "12345 Sandmark");
  EXPECT_EQ(this->gemeindeNamen(state),
            (std::vector<std::string>{"St. Jakob", "St. Marien", "St. Petri"}));
  EXPECT_EQ(state.gemeindeCheckedListe(), std::vector<bool>(3, false));
  // Her first entry only: whether there is one is all the screen needs.
  EXPECT_EQ(state.dienstListe().size(), 1u);
  EXPECT_TRUE(this->host.snacks.empty());

  // Hanna has no entries, yet her name is expected: the screen cannot be taking it from an entry.
  this->host.app.setAktuelleBenutzerNr(this->daten.hanna);
  TypeParam ohneDienste(this->host, this->host.app);
  EXPECT_FALSE(ohneDienste.hatDaten());
  EXPECT_EQ(ohneDienste.titel(), TypeParam::kTitelOhneDaten);
  EXPECT_EQ(ohneDienste.gemeindeAnzahl(), 0u);
  EXPECT_EQ(ohneDienste.benutzerName(), "Hanna");

  this->host.app.setAktuelleBenutzerNr(std::nullopt);
  TypeParam ohneBenutzer(this->host, this->host.app);
  EXPECT_FALSE(ohneBenutzer.hatDaten());
  EXPECT_EQ(ohneBenutzer.benutzerName(), "");
  EXPECT_EQ(ohneBenutzer.gemeindeAnzahl(), 0u);
}

TYPED_TEST(ExportStateTest, HaekchenUndNeuladen) {
  TypeParam state(this->host, this->host.app);
  ASSERT_EQ(state.gemeindeAnzahl(), 3u);
  const int vorher = this->host.redraws;
  // Traced from three empty boxes: setting 0 gives 1,0,0, toggling 2 gives 1,0,1, toggling 0 gives
  // 0,0,1 and toggling 1 gives 0,1,1. The four calls must add up to four redraws.
  state.setGemeindeChecked(0, true);
  state.toggleGemeinde(2);
  state.toggleGemeinde(0);
  state.toggleGemeinde(1);
  EXPECT_EQ(state.gemeindeCheckedListe(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(this->host.redraws, vorher + 4);
  // Rows that do not exist change nothing.
  state.setGemeindeChecked(3, true);
  state.toggleGemeinde(7);
  EXPECT_EQ(state.gemeindeCheckedListe(), (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(state.gemeindeChecked(3));

  // Reloading the employers starts the check list anew, so earlier ticks are lost.
  state.getGemeindeData();
  EXPECT_EQ(state.gemeindeCheckedListe(), std::vector<bool>(3, false));
}

TYPED_TEST(ExportStateTest, OhneGewaehltenDienstgeberNurDieMeldung) {
  TypeParam state(this->host, this->host.app);
  state.datenExportieren();
  EXPECT_EQ(this->host.snacks, std::vector<std::string>{TypeParam::kKeinDienstgeber});
  EXPECT_TRUE(this->host.saveTitles.empty());
}

// A saved file comes with "Öffnen"; a cancelled save has nothing to open.
TYPED_TEST(ExportStateTest, NachDemSpeichernBietetDieMeldungOeffnenAn) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);  // the PDF's fonts
  TypeParam state(this->host, this->host.app);
  state.setGemeindeChecked(0, true);
  const std::string ziel = (test::freshDir("oeffnen") / "export").string();
  // The answers are used in order: the first export is cancelled, the second gets a path.
  this->host.saveAnswers = {std::nullopt, ziel};
  state.datenExportieren();
  ASSERT_EQ(this->host.snacks.size(), 1u);
  EXPECT_TRUE(this->host.actions.empty()) << this->host.snacks.back();

  state.datenExportieren();
  ASSERT_EQ(this->host.snacks.size(), 2u);
  EXPECT_NE(this->host.snacks.back().find(ziel + " gespeichert."), std::string::npos)
      << this->host.snacks.back();
  ASSERT_EQ(this->host.actions.size(), 1u);
  // Copied out of the list, so the same action can be run twice, first with success and then with
  // a failure.
  const SnackBarAction oeffnen = this->host.actions.back();
  EXPECT_EQ(oeffnen.label, "Öffnen");

  oeffnen.onActivate();
  EXPECT_EQ(this->host.opened, std::vector<std::string>{ziel});
  EXPECT_EQ(this->host.snacks.size(), 2u);

  this->host.openFailure = "Für diesen Dateityp ist kein Programm eingerichtet.";
  oeffnen.onActivate();
  EXPECT_EQ(this->host.snacks.back(),
            "Die Datei konnte nicht geöffnet werden: Für diesen Dateityp ist kein Programm "
            "eingerichtet.");
}

TYPED_TEST(ExportStateTest, ZeitraumGrenzenEntstehenUndVerschwindenMitDenFeldern) {
  TypeParam state(this->host, this->host.app);
  const std::int64_t von = test::ms(2024, 3, 1, 0);
  const std::int64_t bis = test::ms(2024, 3, 31, 18);
  state.setDatumVon(von);
  state.setDatumBis(bis);
  // Whole days: from the first day's midnight to the last millisecond of the last day.
  const std::int64_t ende = test::ms(2024, 4, 1, 0) - 1;
  EXPECT_EQ(state.datumVon(), von);
  EXPECT_EQ(state.datumBis(), ende);
  EXPECT_EQ(state.datumVonText(), "1. März 2024");
  EXPECT_EQ(state.datumBisText(), "31. März 2024");

  state.setDatumVon(std::nullopt);
  EXPECT_EQ(state.datumVonText(), "");
  EXPECT_FALSE(state.datumVon());
  EXPECT_EQ(state.datumBis(), ende);
}

// The calendar export takes its period from the same fields: whole days as well.
TEST(KalenderExportZeitraum, GanzeTage) {
  test::FesteZeitzone zone("Europe/Berlin");
  test::frischeDatenbank();
  test::FakeHost host;
  KalenderExportState state(host, host.app);
  state.setDatumVon(test::ms(2026, 12, 1, 17, 20));
  state.setDatumBis(test::ms(2026, 12, 31, 3, 55));
  EXPECT_EQ(state.datumVon(), test::ms(2026, 12, 1, 0));
  EXPECT_EQ(state.datumBis(), test::ms(2027, 1, 1, 0) - 1);
}

// Each screen holds its own result lists: a screen of the other kind, or a later one of the
// same kind, leaves them alone. A query that fails leaves its list as it was and says so.
TEST(ExportListen, GehoerenDemBildschirmUndBleibenBeiFehlern) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  const auto daten = test::ExportDaten::anlegen(host.app);
  ExcelExportState excel(host, host.app);
  ASSERT_EQ(excel.gemeindeAnzahl(), 3u);

  host.app.setAktuelleBenutzerNr(daten.hanna);
  PdfWendholmExportState pdf(host, host.app);
  ExcelExportState hanna(host, host.app);
  EXPECT_EQ(pdf.gemeindeAnzahl(), 0u);
  EXPECT_EQ(hanna.gemeindeAnzahl(), 0u);
  EXPECT_EQ(excel.gemeindeAnzahl(), 3u);
  EXPECT_EQ(excel.dienstListe().size(), 1u);  // her first entry, all the screen needs

  // Both reloads below query this table, so each fails; the three employers and the one entry must
  // remain rather than turn into empty lists.
  test::verbindung().execute("DROP TABLE Gemeinde");
  host.app.setAktuelleBenutzerNr(daten.clara);
  excel.getGemeindeData();
  excel.getData();
  EXPECT_EQ(excel.gemeindeAnzahl(), 3u);
  EXPECT_TRUE(excel.hatDaten());
  ASSERT_EQ(host.snacks.size(), 2u);
  // rfind with start 0 finds the text only at the very beginning, so this checks the prefix and
  // leaves the wording of the error after it open.
  EXPECT_EQ(host.snacks[0].rfind("Die Dienstgeber konnten nicht geladen werden. ", 0), 0u)
      << host.snacks[0];
  EXPECT_EQ(host.snacks[1].rfind("Die Diensteinsätze konnten nicht geladen werden. ", 0), 0u)
      << host.snacks[1];
}

}  // namespace
}  // namespace orvel
