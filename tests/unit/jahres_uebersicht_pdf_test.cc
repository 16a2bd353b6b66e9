#include "reports/jahres_uebersicht_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pdf_poppler.h"

namespace orvel {
namespace {

using test::einfacheLeerzeichen;

UebersichtPdfDaten daten(std::size_t gemeinden, std::size_t gruppen) {
  UebersichtPdfDaten d;
  d.datenVerzeichnis = test::datenVerzeichnis();
  d.dokumentTitel = "Jahresübersicht Jahr 2024";
  d.autor = "Clara";
  d.titel = "Jahresübersicht – Jahr 2024";
  d.unterzeile = "Clara · Stand 15.12.2026";
  d.spalten = {"Dienstgeber", "Dienste", "Stunden", "Vergütung", "km"};
  d.abschnitteTitel = "Dienste je Monat";
  d.gruppenTitel = "Dienste je Vergütungsgruppe";
  const std::vector<std::string> farben = {"#FF0000", "#0000FF"};
  for (std::size_t i = 0; i < gemeinden; ++i) {
    const std::string name = i == 0 ? "St. Marien" : "Gemeinde Nummer " + std::to_string(i);
    d.zeilen.push_back({name, "2", "5,00", "100,00\u00a0€", "12,5"});
    d.farben.push_back(farben[i % 2]);
  }
  d.summe = {"Summe", std::to_string(2 * gemeinden), "7,00", "140,00\u00a0€", "25"};
  d.hinweise = {"* St. Marien: Die Kilometerangabe „acht“ ist keine Zahl und zählt 0."};
  const char* monate[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  for (const char* monat : monate) {
    UebersichtPdfAbschnitt a{monat, std::vector<std::int64_t>(gemeinden, 0), 0};
    a.anzahlJeGemeinde[0] = 1;
    if (gemeinden > 1) a.anzahlJeGemeinde[1] = 2;
    a.anzahl = gemeinden > 1 ? 3 : 1;
    d.abschnitte.push_back(a);
  }
  for (std::size_t i = 0; i < gruppen; ++i) {
    d.gruppen.push_back({std::string(1, static_cast<char>('A' + i % 26)),
                         static_cast<std::int64_t>(i + 1),
                         i == 0 ? std::optional<std::string>("#9C27B0") : std::nullopt});
  }
  return d;
}

TEST(JahresUebersichtPdf, EineA4SeiteMitTabelleDiagrammenUndEingebettetenSchriften) {
  const auto datei =
      test::schreibePdf(JahresUebersichtPdf::erstelleBytes(daten(2, 3), false), "uebersicht");
  const std::string info = test::pdfInfo(datei);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Jahresübersicht Jahr 2024"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          Clara"), std::string::npos) << info;

  const std::string text = einfacheLeerzeichen(test::pdfText(datei));
  for (const char* stueck : {"Jahresübersicht – Jahr 2024", "Clara · Stand 15.12.2026",
                             "Dienstgeber Dienste Stunden Vergütung km", "St. Marien 2 5,00 100,00",
                             "Summe 4 7,00 140,00", "„acht“ ist keine Zahl", "Dienste je Monat",
                             "Mär", "Dienste je Vergütungsgruppe",
                             // The legend, each name whole.
                             "St. Marien Gemeinde Nummer 1"}) {
    EXPECT_NE(text.find(stueck), std::string::npos) << stueck << "\nin: " << text;
  }
  const std::string schriften = test::pdfFonts(datei);
  EXPECT_NE(schriften.find("SourceSansPro-Regular"), std::string::npos) << schriften;
  EXPECT_NE(schriften.find("SourceSansPro-Bold"), std::string::npos) << schriften;

  // The bars and swatches in the employers' colours, the first pay group in its own.
  std::ifstream ein(datei, std::ios::binary);
  const std::string roh((std::istreambuf_iterator<char>(ein)), {});
  for (const char* farbe : {"1 0 0 rg", "0 0 1 rg"}) {
    EXPECT_NE(roh.find(farbe), std::string::npos) << farbe;
  }
}

// However many employers and pay groups, the page stays one page, and the table says how many
// employers it left out.
TEST(JahresUebersichtPdf, VieleDienstgeberBleibenEineSeite) {
  const auto datei =
      test::schreibePdf(JahresUebersichtPdf::erstelleBytes(daten(25, 40)), "uebersicht_voll");
  EXPECT_NE(test::pdfInfo(datei).find("Pages:           1"), std::string::npos);
  const std::string text = einfacheLeerzeichen(test::pdfText(datei));
  EXPECT_NE(text.find("… und 7 weitere Dienstgeber (in der Summe enthalten)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Summe 50 7,00 140,00"), std::string::npos) << text;
  EXPECT_EQ(text.find("Gemeinde Nummer 18 2"), std::string::npos) << "only 18 rows fit";
}

// Fourteen employers with long names that differ only at their ends or in their middles: in the
// legend no two words print over each other, every label is its own, and the ends that tell
// the names apart are there.
TEST(JahresUebersichtPdf, LegendeOhneUeberlappungMitVerschiedenenBeschriftungen) {
  UebersichtPdfDaten d = daten(14, 3);
  const std::vector<std::string> orte = {"Nordhausen", "Südhausen", "Osthausen", "Westhausen"};
  for (std::size_t i = 0; i < d.zeilen.size(); ++i) {
    d.zeilen[i].name = i < orte.size()
                           ? "Evangelisch-lutherische Kirchengemeinde St. Marien zu " + orte[i]
                           : "Ev. Kirchengemeinde " + std::string(1, static_cast<char>('A' + i)) +
                                 " an der langen Straße";
  }
  const auto datei =
      test::schreibePdf(JahresUebersichtPdf::erstelleBytes(d, false), "uebersicht_legende");
  const auto woerter = test::pdfWoerter(datei);
  ASSERT_FALSE(woerter.empty());
  for (std::size_t a = 0; a < woerter.size(); ++a) {
    for (std::size_t b = a + 1; b < woerter.size(); ++b) {
      const auto& p = woerter[a];
      const auto& q = woerter[b];
      const double breit = std::min(p.xMax, q.xMax) - std::max(p.xMin, q.xMin);
      const double hoch = std::min(p.yMax, q.yMax) - std::max(p.yMin, q.yMin);
      // poppler's boxes are the font's whole height, a little more than a line: lines that
      // follow each other touch; words printed over each other share most of their height.
      const double niedriger = std::min(p.yMax - p.yMin, q.yMax - q.yMin);
      EXPECT_FALSE(breit > 0.5 && hoch > 0.4 * niedriger) << p.text << " / " << q.text;
    }
  }
  // The legend lies below the month chart's title; its labels are the words from there on
  // that the table above does not have in this form.
  const std::string text = einfacheLeerzeichen(test::pdfText(datei));
  const std::size_t legende = text.find("Dienste je Monat");
  ASSERT_NE(legende, std::string::npos);
  const std::string unten = text.substr(legende);
  for (const std::string& ort : orte) {
    EXPECT_NE(unten.find(ort.substr(ort.size() - 6)), std::string::npos) << ort << "\n" << unten;
  }
  for (char c = 'E'; c <= 'N'; ++c) {
    EXPECT_NE(unten.find(std::string("Ev. Kirchengemeinde ") + c), std::string::npos) << c << "\n"
                                                                                      << unten;
  }
}

}  // namespace
}  // namespace orvel
