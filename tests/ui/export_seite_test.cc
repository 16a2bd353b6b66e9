/*
 * Drives the Excel and PDF export screens through the running app and checks what they show, what
 * they report and what they write. A Bildschirm record holds what differs between the two, so the
 * parameterised tests run once per screen, while the tests of the period pick one of them. Data
 * goes into the database before the app starts; then a screen is opened from the drawer, filled in
 * and exported. An export's end is seen by the snack bar history growing, so the tests pass along
 * how many messages came before. Written files are read back and compared with the services from
 * legeDiensteAn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../unit/pdf_poppler.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "gelesene_mappe.h"
#include "navigator.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/datum_zeit_eingabe.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

// All white space as single blanks, so that a phrase can be found across the form's layout.
std::string flach(const std::string& text) {
  std::string ergebnis;
  for (char zeichen : text) {
    // Only blank, newline and form feed count as white space here; a tab would stay. Leading white
    // space is dropped and a run shrinks to one blank, so "\n a \n b" becomes "a b", but one
    // trailing blank can remain.
    const bool leer = zeichen == ' ' || zeichen == '\n' || zeichen == '\f';
    if (leer && (ergebnis.empty() || ergebnis.back() == ' ')) continue;
    ergebnis.push_back(leer ? ' ' : zeichen);
  }
  return ergebnis;
}

// St. Marien, two services of group A and one of group C in March 2024, is what the tests
// tick; St. Jakob has one service and must stay out of every export.
void pruefeMappe(const fs::path& datei) {
  // The service rows start at 12, so three services fill rows 12 to 14 and the sum stands in row
  // 15. A missing or extra service would move the sum and fail the check on E15. The exact list of
  // sheet names is what keeps St. Jakob out.
  const GeleseneMappe mappe = GeleseneMappe::lesen(datei);
  ASSERT_EQ(mappe.blattNamen(), std::vector<std::string>{"St. Marien"});
  const GelesenesBlatt& blatt = mappe.blatt("St. Marien");
  EXPECT_EQ(blatt.zelle("C12").wert, "A | Hauptgottesdienst mit Abendmahl");
  EXPECT_EQ(blatt.zelle("E15").wert, "=SUM(E12:E14)");
}

void pruefePdf(const fs::path& datei) {
  const std::string text = flach(pdfText(datei));
  // The "* 2" is the number of group A services at St. Marien. Including the start of the next
  // entry pins the count: "* 20" or a missing count would not match. The phrases span line breaks
  // of the form, hence the flattened text.
  for (const std::string stueck :
       {"Ich bin bei der Kirchengemeinde St. Marien seit ",
        "Hauptgottesdienst mit Abendmahl * 2 Hauptgottesdienst mit anschließendem"}) {
    EXPECT_NE(text.find(stueck), std::string::npos) << stueck << "\nin: " << text;
  }
  EXPECT_EQ(text.find("St. Jakob"), std::string::npos) << text;
}

// Both cases below are filled by position, so a field added or moved here must be added or moved
// there too. The two function members are plain pointers, which means the lambdas given for them
// must not capture anything.
struct Bildschirm {
  const char* name;
  const char* menuEintrag;
  const char* titel;
  const char* titelOhneDaten;
  const char* datei;
  const char* abbruch;
  // The message contains the path, which is known only once the test has made its directory, so it
  // is built on demand.
  std::string (*gespeichert)(const std::string& pfad);
  void (*pruefeDatei)(const fs::path&);
  bool mitHinweis;
};

// Messages are compared whole: the cancel message ends with a full stop here and has none in the
// PDF case.
const Bildschirm kExcel{
    "Excel",
    "Export nach Excel",
    "Erstellen von Export > Excel.xlsx",
    "Erstellen von Export => Excel",
    "abrechnung.xlsx",
    "Abbruch.",
    [](const std::string& pfad) { return "Excel-Datei nach " + pfad + " gespeichert."; },
    pruefeMappe,
    false};
const Bildschirm kPdf{
    "Pdf",
    "Drucken (Wendholm)...",
    "Erstellen von PDF",
    "Erstellen von Export => PDF",
    "mitteilung.pdf",
    "Abbruch",
    [](const std::string& pfad) { return "PDF-Datei in " + pfad + " gespeichert."; },
    pruefePdf,
    true};

// Test names and failure messages show the screen's name instead of the bytes of the case.
void PrintTo(const Bildschirm& b, std::ostream* os) { *os << b.name; }

class ExportSeiteTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Drawers and pickers open at once instead of sliding in.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }

  // Clara (the default user) served at St. Marien three times and at St. Jakob once.
  void legeDiensteAn() {
    // To be called before starteApp(), as the tests do. St. Marien gets two services of group A
    // and one of C on three different days, so a period can cut off some of them; the single St.
    // Jakob service is the one that would show up if the choice of employer were ignored.
    db::Connection db = test::verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    const auto jakob = fuegeGemeindeEin(db, "St. Jakob", "8");
    const auto a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    const auto c = fuegeEntgeltEin(db, "C", "Predigtgottesdienst", 2.0);
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11), "12,5");
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 10, 10), ms(2024, 3, 10, 11));
    fuegeDienstEin(db, clara, marien, c, ms(2024, 3, 17, 10), ms(2024, 3, 17, 11));
    fuegeDienstEin(db, clara, jakob, c, ms(2024, 3, 31, 16), ms(2024, 3, 31, 17), "8");
  }

  // The main screen's "more" button, then the item of the right drawer.
  void oeffneAusDemMenue(const std::string& eintrag) {
    klicke("Export-Menü öffnen");
    // A failed ASSERT leaves only this helper, not the test, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(warteBis([&] { return sichtbar(eintrag); })) << sichtbareTexte();
    klicke(eintrag);
    pump(50);
  }

  std::vector<std::string> meldungen() { return app->snackBar().history(); }

  // Waits for the history to outgrow the given count instead of looking for a text, since the same
  // message may come twice. The count must be the current one: with a smaller number the wait
  // would end at once on an old message. False means no new message came in time.
  bool exportiereUndWarte(std::size_t meldungenVorher) {
    klicke("Daten exportieren");
    return warteBis([&] { return meldungen().size() > meldungenVorher; });
  }
};

class ExportSeitenTest : public ExportSeiteTest,
                         public ::testing::WithParamInterface<Bildschirm> {};

TEST_P(ExportSeitenTest, AusDemMenueGeoeffnetExportiertDenAngehaktenDienstgeber) {
  legeDiensteAn();
  starteApp();
  const Bildschirm& b = GetParam();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(b.menuEintrag));
  ASSERT_EQ(app->navigator().depth(), 2u);
  for (const char* text : {b.titel, "für:", "Clara", "Domplatz 1", "12345 Sandmark",
                           "an Dienstgeber(n)/Kirchengemeinde(n):"}) {
    EXPECT_TRUE(sichtbar(text)) << text << "\n" << sichtbareTexte();
  }
  // Compared with the flag rather than just expected, so the Excel case also proves that the hint
  // is absent.
  EXPECT_EQ(sichtbar(PdfWendholmExportState::kHinweis), b.mitHinweis);

  // Without a ticked employer nothing is asked.
  ASSERT_TRUE(exportiereUndWarte(0));
  EXPECT_EQ(meldungen().back(), "Es wurde kein Dienstgeber ausgewählt.");
  EXPECT_TRUE(speichern->titles.empty());

  auto* marien = dynamic_cast<Gtk::CheckButton*>(finde("St. Marien"));
  ASSERT_NE(marien, nullptr) << sichtbareTexte();
  klicke(*marien);
  EXPECT_TRUE(marien->get_active());

  const fs::path ordner = freshDir("export_ui");
  const fs::path ziel = ordner / b.datei;
  // An empty answer stands for a cancelled save dialog. One message is already there from the
  // attempt without an employer.
  speichern->answer.reset();
  ASSERT_TRUE(exportiereUndWarte(1));
  EXPECT_EQ(meldungen().back(), b.abbruch);
  EXPECT_TRUE(fs::is_empty(ordner));

  speichern->answer = ziel.string();
  ASSERT_TRUE(exportiereUndWarte(2));
  EXPECT_EQ(meldungen().back(), b.gespeichert(ziel.string()));
  // Two titles for three attempts: the cancelled and the saved export each asked once, the one
  // without an employer not at all.
  EXPECT_EQ(speichern->titles, std::vector<std::string>(2, "Dateinamen auswählen:"));
  ASSERT_TRUE(fs::exists(ziel));
  b.pruefeDatei(ziel);
  // The screen stays open with its choice.
  EXPECT_EQ(app->navigator().depth(), 2u);
  EXPECT_TRUE(marien->get_active());
}

TEST_P(ExportSeitenTest, OhneDiensteNurDieMeldung) {
  {
    // The inner block closes this connection before the app starts.
    db::Connection db = test::verbindung();
    fuegeBenutzerEin(db, "Hanna", 1);
    fuegeGemeindeEin(db, "St. Marien");
  }
  starteApp();
  const Bildschirm& b = GetParam();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(b.menuEintrag));
  // A user without services still gets the screen, under its other title and with the message in
  // place of the form; without any user the screen does not open at all, as the next test shows.
  EXPECT_TRUE(sichtbar(b.titelOhneDaten)) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("-- Meldung --\nKeine Daten vorhanden!")) << sichtbareTexte();
  for (const char* text :
       {"für:", "Hanna", "St. Marien", "Export ab Datum:", "Daten exportieren"}) {
    EXPECT_FALSE(sichtbar(text)) << text;
  }
}

TEST_P(ExportSeitenTest, OhneBenutzerOeffnetDerMenueeintragNichts) {
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(GetParam().menuEintrag));
  // Comparing the whole history also shows that the message came exactly once.
  EXPECT_EQ(meldungen(), std::vector<std::string>{AlleDiensteSeiteState::kKeineExportDaten});
  EXPECT_EQ(app->navigator().depth(), 1u);
}

// The name becomes the end of the test's name, as in
// "Beide/ExportSeitenTest.OhneDiensteNurDieMeldung/Excel". It must therefore be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Beide, ExportSeitenTest, ::testing::Values(kExcel, kPdf),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportSeiteTest, ExcelBeginnDesZeitraumsGiltBisErGeloeschtWird) {
  legeDiensteAn();
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(kExcel.menuEintrag));
  klicke("St. Marien");
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export ab Datum:", "10.03.2024"));
  // The period is whole days: the field takes and shows the day alone.
  EXPECT_TRUE(sichtbar("10. März 2024")) << sichtbareTexte();

  const fs::path ordner = freshDir("zeitraum_ui");
  speichern->answer = (ordner / "ab.xlsx").string();
  ASSERT_TRUE(exportiereUndWarte(0));
  // Only the services from 10 March on: rows 12 and 13, the sum in row 14.
  const GelesenesBlatt ab = GeleseneMappe::lesen(ordner / "ab.xlsx").blatt("St. Marien");
  // The service of 3 March is gone, while the one on the first day of the period, 10 March, is
  // kept.
  EXPECT_EQ(ab.zelle("C12").wert, "A | Hauptgottesdienst mit Abendmahl");
  EXPECT_EQ(ab.zelle("C13").wert, "C | Predigtgottesdienst");
  EXPECT_EQ(ab.zelle("E14").wert, "=SUM(E12:E13)");

  klicke("Export ab Datum: löschen");
  EXPECT_FALSE(sichtbar("10. März 2024"));
  speichern->answer = (ordner / "alle.xlsx").string();
  // Two of the services went out with the first file: asked, all of them go again.
  klicke("Daten exportieren");
  // The question comes before any message, so exportiereUndWarte would wait in vain here; the
  // click and the wait are done separately.
  ASSERT_TRUE(warteBis([&] { return sichtbar("Alle erneut"); })) << sichtbareTexte();
  klicke("Alle erneut");
  ASSERT_TRUE(warteBis([&] { return meldungen().size() > 1; }));
  // The sum over three rows shows that the service of 3 March is back, so clearing the field
  // really lifted the limit.
  pruefeMappe(ordner / "alle.xlsx");
}

// The period's days count whole: the first from 00:00, the last up to its end; the year may
// be left out ("this year" of the context's clock), and a time is no part of a day field.
TEST_F(ExportSeiteTest, GetippteTageZaehlenGanz) {
  legeDiensteAn();
  starteApp();
  // Has to come before the typing: "10.3." takes its year from this clock and becomes 10 March
  // 2024.
  app->app().uhr().stelle(LocalDateTime{2024, 6, 1, 12, 0});
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(kExcel.menuEintrag));
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export ab Datum:", "10.3."));
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export bis Datum:", "20.03.2024"));
  EXPECT_TRUE(sichtbar("10. März 2024")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("20. März 2024")) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("20. März 2024 23:59")) << sichtbareTexte();
  // There is no month 13. The refused text also replaces the valid 20 March, so the field has no
  // value left and its clear button is gone.
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export bis Datum:", "20.13.2024"));
  EXPECT_TRUE(sichtbar(DatumZeitEingabe::kKeinDatum)) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("Export bis Datum: löschen"));
}

TEST_F(ExportSeiteTest, AbgebrochenerPickerLaesstDenZeitraumOffen) {
  legeDiensteAn();
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(kExcel.menuEintrag));
  klicke("St. Marien");
  for (const std::string feld : {"Export ab Datum:", "Export bis Datum:"}) {
    klicke(feld + " im Kalender wählen");
    auto* kalender = findeTyp<Gtk::Calendar>("Datum");
    ASSERT_NE(kalender, nullptr) << sichtbareTexte();
    taste(*kalender, GDK_KEY_Escape);
    // Both fields open a calendar with the name "Datum"; without this wait the second round could
    // find the one still closing.
    ASSERT_TRUE(warteBis([&] { return !findeTyp<Gtk::Calendar>("Datum"); }));
    EXPECT_FALSE(sichtbar(feld + " löschen")) << feld;
  }
  const fs::path datei = freshDir("abgebrochen_ui") / "offen.xlsx";
  speichern->answer = datei.string();
  ASSERT_TRUE(exportiereUndWarte(0));
  EXPECT_EQ(meldungen().back(), kExcel.gespeichert(datei.string()));
  // All three services are in the file, so neither cancelled picker left a limit behind.
  pruefeMappe(datei);
}

TEST_F(ExportSeiteTest, PdfEndeVorDemBeginnWirdAbgelehnt) {
  legeDiensteAn();
  starteApp();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue(kPdf.menuEintrag));
  klicke("St. Marien");
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export ab Datum:", "20.03.2024"));
  ASSERT_NO_FATAL_FAILURE(schreibeInFeld("Export bis Datum:", "10.03.2024"));
  speichern->answer = (freshDir("zeitraum_pdf") / "x.pdf").string();
  ASSERT_TRUE(exportiereUndWarte(0));
  EXPECT_EQ(meldungen().back(), "Zeitraum ist ungültig !!");
  // The period is checked before the save dialog opens, so the prepared answer is never asked for.
  EXPECT_TRUE(speichern->titles.empty());
}

}  // namespace
}  // namespace orvel::test
