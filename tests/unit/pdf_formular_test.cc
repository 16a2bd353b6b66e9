#include <gtest/gtest.h>

#include "core/reports/pdf_formular.h"
#include "pdf_poppler.h"

namespace orvel {
namespace {

TEST(PdfFormular, Entwurf) {
  PdfBenutzer benutzer;
  benutzer.vorname = "Clara";
  benutzer.nachname = "Wieck";
  benutzer.nutzerName = "Clara Wieck";
  benutzer.nutzerStrasse = "Orgelweg 3";
  benutzer.nutzerOrt = "12345 Kantorstadt";
  benutzer.pruefungsjahr = 19950614;
  benutzer.organist = 1;
  benutzer.chorleiter = 0;
  benutzer.berufstart = 19900901;
  benutzer.pruefung = "C-Prüfung";
  benutzer.name = "Clara Wieck";
  PdfGemeinde gemeinde{7, "St. Marien", 20010101, "12.5", "Vertretung nach Absprache"};
  PdfZaehlung zaehlung{"3",
                       "2",
                       "__________",
                       "4",
                       "__________",
                       1.5,
                       {{"Trauung", 2.5, 1709636400000, 1709640000000},
                        {"Beerdigung", 3.0, 1710000000000, 1710003600000}}};
  auto bytes =
      PdfFormular::erstelleBytes(test::datenVerzeichnis(), benutzer, {{gemeinde, zaehlung}},
                                 "1.3.2024", "31.3.2024", std::chrono::system_clock::now());
  auto datei = test::schreibePdf(bytes, "entwurf");
  std::filesystem::copy_file(datei, "/tmp/entwurf.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(test::pdfText(datei).empty());
}

}  // namespace
}  // namespace orvel
