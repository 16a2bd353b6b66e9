/*
 * Drives the three exports, the Excel statement, the PDF form and the year overview's PDF, through
 * a library file that ExportModul opens from a configurable path. One test points that path first
 * at a file that is not there and then at one that is no library, and expects a message instead of
 * a save dialog. The other writes a workbook through the module and compares a failure inside it
 * with the one the writer raises when called directly.
 */
#include "reports/export_modul.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "reports/export_fehler.h"
#include "reports/xlsx_schreiber.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

// Points the app at another module file for one test and back afterwards.
class ExportModulTest : public ::testing::Test {
 protected:
  // The path belongs to ExportModul itself, not to an object, so one set by a test would stay in
  // force for the tests after it.
  void SetUp() override { _vorher = ExportModul::pfad(); }
  void TearDown() override { ExportModul::setPfad(_vorher); }

  static std::string meldung(const fs::path& pfad) {
    return "Das Exportmodul „" + pfad.string() + "“ fehlt oder ist beschädigt.";
  }

  template <class State>
  static void alleWaehlen(State& state) {
    for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) state.setGemeindeChecked(i, true);
  }

 private:
  fs::path _vorher;
};

TEST_F(ExportModulTest, OhneModulSagenAlleExporteWarumUndOeffnenKeinenDialog) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  // anlegen() fills the database once and records Clara as the current user in this object only;
  // the FakeHost built in each pass of the loop has its own app and gets her number from here.
  AppZustand app;
  const auto daten = test::ExportDaten::anlegen(app);
  const fs::path ordner = test::freshDir("ohne_modul");
  const fs::path fehlt = ordner / ExportModul::kDateiName;
  // A file that is no library at all is refused the same way.
  const fs::path kaputt = ordner / "kaputt" / ExportModul::kDateiName;
  fs::create_directories(kaputt.parent_path());
  std::ofstream(kaputt) << "kein Modul";

  for (const fs::path& pfad : {fehlt, kaputt}) {
    SCOPED_TRACE(pfad.string());
    ExportModul::setPfad(pfad);
    test::FakeHost host;
    // Answers are ready although no dialog is expected: should one open after all, the export
    // would go on to a real path and show up in saveTitles or as a file.
    host.saveAnswers = {(ordner / "a.xlsx").string(), (ordner / "a.pdf").string()};

    host.app.setAktuelleBenutzerNr(app.aktuelleBenutzerNr());
    ASSERT_EQ(host.app.aktuelleBenutzerNr(), daten.clara);
    ExcelExportState excel(host, host.app);
    ASSERT_EQ(excel.gemeindeAnzahl(), 3u);
    alleWaehlen(excel);
    excel.datenExportieren();
    PdfWendholmExportState pdf(host, host.app);
    alleWaehlen(pdf);
    pdf.datenExportieren();
    JahresUebersichtState jahr(host, host.app);
    ASSERT_FALSE(jahr.leerText());
    jahr.alsPdfSpeichern();

    EXPECT_EQ(host.snacks, (std::vector<std::string>{
                               meldung(pfad), "Das PDF wurde nicht erstellt: " + meldung(pfad),
                               "Das PDF wurde nicht erstellt: " + meldung(pfad)}));
    EXPECT_TRUE(host.saveTitles.empty());
    EXPECT_FALSE(fs::exists(ordner / "a.xlsx"));
    EXPECT_FALSE(fs::exists(ordner / "a.pdf"));
  }
}

TEST_F(ExportModulTest, SchreibtDurchDasModulUndReichtSeineFehlerWeiter) {
  const fs::path ordner = test::freshDir("mit_modul");
  Arbeitsmappe mappe;
  mappe.blatt(0).zelleSchreiben(0, 0, std::string("Hallo"));
  ExportModul::mappeSchreiben(mappe, ordner / "gut.xlsx");
  EXPECT_GT(fs::file_size(ordner / "gut.xlsx"), 0u);

  // A failure inside the module arrives as the same ExportFehler, text and all.
  Arbeitsmappe leer;
  // Taking away the sheet a new workbook starts with gives the writer something it refuses.
  leer.loeschen(leer.blatt(0));
  std::string direkt;
  try {
    XlsxSchreiber::schreiben(leer, ordner / "direkt.xlsx");
  } catch (const ExportFehler& fehler) {
    direkt = fehler.what();
  }
  ASSERT_FALSE(direkt.empty());
  try {
    ExportModul::mappeSchreiben(leer, ordner / "leer.xlsx");
    ADD_FAILURE() << "kein Fehler";
  } catch (const ExportFehler& fehler) {
    EXPECT_EQ(fehler.what(), direkt);
  }
  EXPECT_FALSE(fs::exists(ordner / "leer.xlsx"));
}

}  // namespace
}  // namespace orvel
