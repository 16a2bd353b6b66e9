// Faults and hostile input across the layers: two processes writing at once, texts that try
// to break statements or files, and a full disk during an export.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/connection.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "gelesene_mappe.h"
#include "pdf_poppler.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "test_home.h"
#include "util/kilometer.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Two running programs: each inserts its entries one by one, every insert on its own
// connection, exactly as the main screen does.
TEST(Robustheit, ZweiProzesseSchreibenGleichzeitigOhneVerlust) {
  test::frischeDatenbank();
  constexpr int kJeProzess = 500;
  pid_t kinder[2];
  for (int p = 0; p < 2; ++p) {
    kinder[p] = fork();
    ASSERT_GE(kinder[p], 0);
    if (kinder[p] == 0) {
      int fehler = 0;
      for (int i = 0; i < kJeProzess; ++i) {
        try {
          auto c = test::verbindung();
          c.prepare(
               "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis "
               ",stundenGenau, km, bemerkung ) VALUES (?, ?, ?, ?, ?, ?, ?, ? )")
              .execute({std::int64_t{p + 1}, std::int64_t{1}, std::int64_t{1}, std::int64_t{i},
                        std::int64_t{i + 1}, std::int64_t{1}, std::string("7"),
                        std::string("Prozess ") + std::to_string(p)});
        } catch (const std::exception& e) {
          std::fprintf(stderr, "Prozess %d, Eintrag %d: %s\n", p, i, e.what());
          ++fehler;
        }
      }
      _exit(fehler == 0 ? 0 : 1);
    }
  }
  for (pid_t kind : kinder) {
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer lost an insert";
  }
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 2 * kJeProzess);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(
        c.select("SELECT count(*) AS n FROM Dienste WHERE benutzer_id = " + std::to_string(p))[0]
            .integer("n"),
        kJeProzess);
  }
}

const std::string kBoese = "'; DROP TABLE Dienste; --";

// Typed texts of every kind go into the database unchanged and come out unchanged; the
// exports carry the names without breaking the workbook or the PDF.
TEST(Robustheit, FeindlicheTexteBleibenUnveraendertUndBrechenKeinenExport) {
  test::frischeDatenbank();
  const std::string benutzerName = "Kantor \"Bach\"; " + kBoese + " 🎹 שלום";
  const std::string gemeindeName = "St. Jakob; 'Süd' \x01\x1f";
  const std::string langeBemerkung(100000, 'x');
  {
    auto c = test::verbindung();
    test::fuegeBenutzerEin(c, benutzerName);
    test::fuegeGemeindeEin(c, gemeindeName, "12");
    test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
  }
  test::FakeHost host;
  AlleDiensteSeiteState seite(host, host.app);
  const auto von = toEpochMillis(LocalDateTime{2024, 3, 10, 10, 0});
  seite.setDienstBeginn(von);
  seite.setDienstEnde(von + 3600000);
  seite.setKmText(kBoese);
  seite.setBemerkungText(langeBemerkung + "\t\r\n😎‏");
  // Kilometres that are no number are refused where they are typed.
  seite.speichern();
  EXPECT_EQ(seite.kmValidator(), std::optional<std::string>(Kilometer::kKeineZahl));
  {
    auto c = test::verbindung();
    ASSERT_EQ(test::zaehle(c, "Dienste"), 0);
  }
  seite.setKmText("12");
  seite.speichern();
  ASSERT_EQ(host.snacks.back(), "Diensteinsatz wurde gespeichert");

  auto c = test::verbindung();
  ASSERT_EQ(test::zaehle(c, "Dienste"), 1);
  // As another program may have stored it: the text stays as it is.
  c.execute("UPDATE Dienste SET km = ?", {kBoese});
  const auto row = c.select("SELECT * FROM Dienste")[0];
  EXPECT_EQ(row.text("km"), kBoese);
  EXPECT_EQ(row.text("bemerkung"), langeBemerkung + "\t\r\n😎‏");
  EXPECT_EQ(c.select("SELECT * FROM Benutzer")[0].text("name"), benutzerName);

  // The km text is no number: the spreadsheet export refuses with a message naming it.
  const fs::path ordner = test::freshDir("feindlich");
  {
    ExcelExportState excel(host, host.app);
    excel.setGemeindeChecked(0, true);
    excel.datenExportieren();
    EXPECT_TRUE(host.saveTitles.empty()) << "no dialog for a workbook that cannot be built";
    EXPECT_NE(host.snacks.back().find(kBoese), std::string::npos) << host.snacks.back();
  }
  // With a readable km the names go into the workbook unchanged.
  c.execute("UPDATE Dienste SET km = ?", {std::string("7,5")});
  {
    ExcelExportState excel(host, host.app);
    excel.setGemeindeChecked(0, true);
    host.saveAnswers.push_back((ordner / "b.xlsx").string());
    excel.datenExportieren();
    ASSERT_TRUE(fs::exists(ordner / "b.xlsx")) << host.snacks.back();
    const auto mappe = test::GeleseneMappe::lesen(ordner / "b.xlsx");
    ASSERT_EQ(mappe.blaetter.size(), 1u);
    const auto& blatt = mappe.blaetter[0];
    EXPECT_EQ(blatt.zelle("A1").wert.substr(0, benutzerName.size()), benutzerName);
    EXPECT_EQ(blatt.zelle("G12").zahl(), 7.5);
  }
  // The PDF shows what its fonts can show and a visible "?" for the rest.
  {
    PdfWendholmExportState pdf(host, host.app);
    pdf.setGemeindeChecked(0, true);
    host.saveAnswers.push_back((ordner / "c.pdf").string());
    pdf.datenExportieren();
    ASSERT_TRUE(fs::exists(ordner / "c.pdf")) << host.snacks.back();
    const std::string text = test::pdfText(ordner / "c.pdf");
    EXPECT_NE(text.find("Kantor \"Bach\"; '; DROP TABLE Dienste; --"), std::string::npos) << text;
    EXPECT_NE(text.find("?"), std::string::npos);
  }
}

// A disk that fills up during the write: a message, no partial file, the old file untouched.
TEST(Robustheit, VolleFestplatteHinterlaesstKeineHalbeDatei) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path punkt = test::freshDir("voll");
  if (mount("tmpfs", punkt.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no permission to mount a tmpfs here: " << std::strerror(errno);
  }
  struct Aushaengen {
    fs::path p;
    ~Aushaengen() { umount2(p.c_str(), MNT_DETACH); }
  } aushaengen{punkt};

  test::frischeDatenbank();
  test::FakeHost host;
  {
    auto c = test::verbindung();
    const auto b = test::fuegeBenutzerEin(c, "Kantor");
    // The export screen works for the current user; without one it has nothing to export.
    host.app.setAktuelleBenutzerNr(b);
    const auto e = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    db::Transaction t(c);
    for (int g = 0; g < 12; ++g) {
      const auto gemeinde = test::fuegeGemeindeEin(c, "Gemeinde " + std::to_string(g), "5");
      for (int i = 0; i < 400; ++i) {
        test::fuegeDienstEin(c, b, gemeinde, e, i * 86400000LL, i * 86400000LL + 3600000, "5");
      }
    }
    t.commit();
  }
  const fs::path ziel = punkt / "abrechnung.xlsx";
  {
    std::ofstream alt(ziel);
    alt << "alte Datei";
  }
  ExcelExportState excel(host, host.app);
  ASSERT_EQ(excel.gemeindeAnzahl(), 12u);
  for (std::size_t i = 0; i < excel.gemeindeAnzahl(); ++i) excel.setGemeindeChecked(i, true);
  host.saveAnswers.push_back(ziel.string());
  excel.datenExportieren();
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_EQ(host.snacks.back(),
            "Die Excel-Datei konnte nicht erstellt werden: Auf dem Datenträger ist kein Platz "
            "mehr frei.");
  std::ifstream alt(ziel);
  std::string inhalt((std::istreambuf_iterator<char>(alt)), {});
  EXPECT_EQ(inhalt, "alte Datei");
  int dateien = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(punkt)) ++dateien;
  EXPECT_EQ(dateien, 1) << "a temporary file was left behind";
}

}  // namespace
}  // namespace orvel
