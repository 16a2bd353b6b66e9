// "Öffnen" in the message after an export hands the file to the desktop's default program. The
// desktop here is the test's own: a stand-in program is the default for PDF files, and nothing
// opens spreadsheets.

#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "eigener_desktop.h"
#include "fixture_db.h"
#include "test_home.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

class OeffnenTest : public UiTest {
 protected:
  void SetUp() override {
    if (gtkLaeuft())
      GTEST_SKIP() << "braucht einen eigenen Prozess (ctest startet jeden Test einzeln)";
    EigenerDesktop::einrichten();
    pdfProgramm = EigenerDesktop::registriere("orvel-test-pdf", {"application/pdf"});
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection db = test::verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "12");
    const auto a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 3.0);
    fuegeDienstEin(db, clara, marien, a, toEpochMillis({2024, 3, 3, 10, 0}),
                   toEpochMillis({2024, 3, 3, 11, 0}));
  }

  // Exports St. Marien to `ziel` from the screen behind the right drawer's item, and waits for
  // the message.
  void exportiere(const std::string& eintrag, const fs::path& ziel) {
    klicke("Export-Menü öffnen");
    ASSERT_TRUE(warteBis([&] { return sichtbar(eintrag); })) << sichtbareTexte();
    klicke(eintrag);
    ASSERT_TRUE(warteBis([&] { return sichtbar("St. Marien"); })) << sichtbareTexte();
    klicke("St. Marien");
    speichern->answer = ziel.string();
    klicke("Daten exportieren");
    ASSERT_TRUE(warteBis([&] {
      return app->snackBar().currentText().find(" gespeichert.") != std::string::npos;
    })) << app->snackBar().currentText();
  }

  fs::path pdfProgramm;
};

TEST_F(OeffnenTest, OeffnetMitDemStandardprogrammOderSagtWarumNicht) {
  starteApp();
  const fs::path ordner = freshDir("oeffnen");
  const fs::path pdf = ordner / "mitteilung.pdf";
  ASSERT_NO_FATAL_FAILURE(exportiere("Drucken (Wendholm)...", pdf));
  EXPECT_EQ(app->snackBar().currentActionLabel(), "Öffnen");
  // Ctrl+Z only ever undoes: it leaves "Öffnen" to its own click and mnemonic.
  taste(*app, GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(app->snackBar().currentActionLabel(), "Öffnen");
  klicke("Öffnen");
  ASSERT_TRUE(warteBis([&] { return !EigenerDesktop::aufrufe(pdfProgramm).empty(); }, 10000));
  EXPECT_EQ(EigenerDesktop::aufrufe(pdfProgramm), std::vector<std::string>{pdf.string()});
  // The button has done its job and is gone with its message.
  EXPECT_EQ(app->snackBar().currentActionLabel(), "");

  ASSERT_TRUE(app->navigator().back());
  const fs::path xlsx = ordner / "abrechnung.xlsx";
  ASSERT_NO_FATAL_FAILURE(exportiere("Export nach Excel", xlsx));
  taste(*app, GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(app->snackBar().currentActionLabel(), "Öffnen");
  EXPECT_NE(app->snackBar().currentText().find(" gespeichert."), std::string::npos);
  klicke("Öffnen");
  EXPECT_TRUE(warteBis([&] {
    return app->snackBar().currentText() ==
           "Die Datei konnte nicht geöffnet werden: Für diesen Dateityp ist kein Programm "
           "eingerichtet.";
  })) << ::testing::PrintToString(app->snackBar().history());
  EXPECT_EQ(EigenerDesktop::aufrufe(pdfProgramm).size(), 1u);
}

// A message's button belongs to its screen: after going back it is gone, the text stays.
TEST_F(OeffnenTest, KnopfVerschwindetMitDemBildschirm) {
  starteApp();
  ASSERT_NO_FATAL_FAILURE(exportiere("Export nach Excel", freshDir("zurueck") / "a.xlsx"));
  EXPECT_EQ(app->snackBar().currentActionLabel(), "Öffnen");
  ASSERT_TRUE(app->navigator().back());
  pump(50);
  EXPECT_NE(app->snackBar().currentText().find(" gespeichert."), std::string::npos);
  EXPECT_EQ(app->snackBar().currentActionLabel(), "");
  EXPECT_EQ(finde("Öffnen"), nullptr);
}

}  // namespace
}  // namespace orvel::test
