/*
 * Draws layouts into real PDF files and checks on which page and at which coordinates the words
 * come out. A test builds a PdfLayout and hands it to zeichneUndLies, which renders it and reads
 * the word boxes back through pdftotext; most tests then look words up by their text through
 * nachText. That lookup needs unique words, so repeated content carries row or page numbers.
 * Expected positions derive from the margins of PdfDokument and move along when those change.
 */
#include <gtest/gtest.h>

#include <map>

#include "pdf_poppler.h"
#include "reports/pdf_layout.h"

namespace orvel {
namespace {

constexpr double kLinks = PdfDokument::kRandLinks;
constexpr double kRechts = PdfDokument::kSeitenBreite - PdfDokument::kRandRechts;
// Like kRechts, this is a coordinate measured from the top left corner of the page, as in PdfWort,
// and not the width of a margin.
constexpr double kUnten = PdfDokument::kSeitenHoehe - PdfDokument::kRandUnten;
// Glyph boxes reach a little beyond the line box (the font's ascent and descent are
// larger than a 1.2 line); positions are compared with this much slack.
constexpr double kSpiel = 2;

// The name serves as both scratch folder and file name in schreibePdf. Words come back in the
// order pdftotext reports them, which the test of the long text relies on.
std::vector<test::PdfWort> zeichneUndLies(const PdfLayout& layout, const std::string& name) {
  PdfDokument dokument(test::schriftVerzeichnis());
  layout.zeichnen(dokument);
  return test::pdfWoerter(test::schreibePdf(dokument.alsBytes(), name));
}

std::map<std::string, test::PdfWort> nachText(const std::vector<test::PdfWort>& woerter) {
  std::map<std::string, test::PdfWort> ergebnis;
  // A repeated word keeps its last position; the filler words repeat across pages and are not
  // looked up. Reading a missing word with [] yields page 0, so two missing words would seem to
  // share a page unless count is checked first.
  for (const auto& wort : woerter) ergebnis[wort.text] = wort;
  return ergebnis;
}

TEST(PdfLayout, ZeilenWerdenNieGeteilt) {
  PdfLayout layout;
  const int anzahl = 45;
  for (int i = 0; i < anzahl; ++i) {
    std::string n = std::to_string(i);
    layout.hinzufuegen(PdfLayout::zeile({
        {PdfLayout::Breite::fest(80), PdfLayout::text("a" + n + "\nb" + n + "\nc" + n)},
        {PdfLayout::Breite::flex(), PdfLayout::text("rechts" + n)},
    }));
    layout.hinzufuegen(PdfLayout::abstand(5));
  }
  auto woerter = zeichneUndLies(layout, "zeilen");
  auto wo = nachText(woerter);
  int letzteSeite = 1;
  for (int i = 0; i < anzahl; ++i) {
    std::string n = std::to_string(i);
    ASSERT_TRUE(wo.count("a" + n) && wo.count("c" + n) && wo.count("rechts" + n)) << n;
    int seite = wo["a" + n].seite;
    EXPECT_EQ(wo["b" + n].seite, seite) << n;
    EXPECT_EQ(wo["c" + n].seite, seite) << n;
    EXPECT_EQ(wo["rechts" + n].seite, seite) << n;
    EXPECT_GE(seite, letzteSeite) << n;
    // The c line is the lowest of the three-line cell, so its box shows whether the row stays
    // above the bottom margin.
    EXPECT_LE(wo["c" + n].yMax, kUnten + kSpiel) << n;
    letzteSeite = seite;
  }
  // Three pages mean at least two page changes; on a single page the checks above would hold
  // trivially.
  EXPECT_GE(letzteSeite, 3);
}

// Pages filled so far that a heading lands on every place near the foot: held to what
// follows, it moves over with it; a plain text in its place is left behind at least once.
TEST(PdfLayout, UeberschriftBleibtBeiIhremInhalt) {
  const auto baue = [](bool halten) {
    PdfLayout layout;
    for (int n = 48; n <= 56; ++n) {
      // A fresh page makes the heading's position depend on n alone, not on where the previous
      // round ended.
      layout.seitenumbruch();
      for (int i = 0; i < n; ++i) layout.hinzufuegen(PdfLayout::text("fuell" + std::to_string(i)));
      const auto kopf = PdfLayout::text("Kopf" + std::to_string(n), {PdfSchrift::fett, 16});
      layout.hinzufuegen(halten ? PdfLayout::mitNaechstem(kopf) : kopf);
      // The gap stands between heading and content, so holding the heading to its direct successor
      // alone would not be enough: the content has to come along too.
      layout.hinzufuegen(PdfLayout::abstand(12));
      layout.hinzufuegen(PdfLayout::text("Inhalt" + std::to_string(n)));
    }
    return layout;
  };
  auto gehalten = nachText(zeichneUndLies(baue(true), "kopf_gehalten"));
  auto lose = nachText(zeichneUndLies(baue(false), "kopf_lose"));
  int getrennt = 0;
  for (int n = 48; n <= 56; ++n) {
    const std::string k = "Kopf" + std::to_string(n), i = "Inhalt" + std::to_string(n);
    ASSERT_TRUE(gehalten.count(k) && gehalten.count(i) && lose.count(k) && lose.count(i)) << n;
    EXPECT_EQ(gehalten[k].seite, gehalten[i].seite) << n;
    if (lose[k].seite != lose[i].seite) ++getrennt;
  }
  // Counter-check with the unheld heading: if it were not separated even once, the filler counts
  // would miss the foot of the page and the held case would prove nothing.
  EXPECT_GT(getrennt, 0);
}

// A table's head row goes with its first row.
TEST(PdfLayout, TabellenKopfBleibtBeiDerErstenZeile) {
  PdfLayout layout;
  for (int n = 50; n <= 56; ++n) {
    layout.seitenumbruch();
    for (int i = 0; i < n; ++i) layout.hinzufuegen(PdfLayout::text("fuell" + std::to_string(i)));
    // The suffix keeps the looked-up words unique across the tables; "Art", "x" and "y" repeat and
    // are not looked up.
    const std::string t = std::to_string(n);
    layout.hinzufuegen(PdfLayout::tabelle({{PdfLayout::text("Datum" + t), PdfLayout::text("Art")},
                                           {PdfLayout::text("erste" + t), PdfLayout::text("x")},
                                           {PdfLayout::text("zweite" + t), PdfLayout::text("y")}}));
  }
  auto wo = nachText(zeichneUndLies(layout, "tabellenkopf"));
  for (int n = 50; n <= 56; ++n) {
    const std::string t = std::to_string(n);
    ASSERT_TRUE(wo.count("Datum" + t) && wo.count("erste" + t)) << n;
    EXPECT_EQ(wo["Datum" + t].seite, wo["erste" + t].seite) << n;
  }
}

TEST(PdfLayout, LangerTextBrichtInnerhalbDerRaenderUmUndLaeuftWeiter) {
  std::string text;
  const int anzahl = 900;
  for (int i = 0; i < anzahl; ++i) text += "wort" + std::to_string(i) + " ";
  // 300 letters without a blank offer no place to wrap, so the layout has to cut inside the word;
  // the lengths of the pieces are summed in x below.
  text += "\n" + std::string(300, 'x');
  PdfLayout layout;
  layout.hinzufuegen(PdfLayout::text(text));
  layout.hinzufuegen(PdfLayout::text("Ende"));
  auto woerter = zeichneUndLies(layout, "umbruch");
  std::size_t x = 0;
  int naechstes = 0;
  for (const auto& wort : woerter) {
    EXPECT_GE(wort.xMin, kLinks - 0.01) << wort.text;
    EXPECT_LE(wort.xMax, kRechts + 0.01) << wort.text;
    EXPECT_LE(wort.yMax, kUnten + kSpiel) << wort.text;
    if (wort.text.rfind("wort", 0) == 0) {
      // The counter advances once per word found, so one lost or doubled word also makes the
      // comparisons after it fail.
      EXPECT_EQ(wort.text, "wort" + std::to_string(naechstes)) << "order";
      ++naechstes;
    } else if (wort.text.find_first_not_of('x') == std::string::npos) {
      x += wort.text.size();
    }
  }
  EXPECT_EQ(naechstes, anzahl);
  EXPECT_EQ(x, 300u);  // the over-long word is cut, nothing lost
  EXPECT_EQ(woerter.back().text, "Ende");
  EXPECT_GE(woerter.back().seite, 2);
}

TEST(PdfLayout, SeitenumbruchUndBeginnOben) {
  PdfLayout layout;
  layout.hinzufuegen(PdfLayout::text("vorher"));
  layout.seitenumbruch();
  layout.hinzufuegen(PdfLayout::text("nachher"));
  auto wo = nachText(zeichneUndLies(layout, "umbruch"));
  EXPECT_EQ(wo["vorher"].seite, 1);
  EXPECT_EQ(wo["nachher"].seite, 2);
  for (const char* name : {"vorher", "nachher"}) {
    EXPECT_NEAR(wo[name].yMin, PdfDokument::kRandOben, kSpiel) << name;
    EXPECT_NEAR(wo[name].xMin, kLinks, 0.01) << name;
  }
}

TEST(PdfLayout, ZellenBreitenUndAusrichtung) {
  PdfLayout layout;
  layout.hinzufuegen(PdfLayout::zeile({
      {PdfLayout::Breite::fest(10), PdfLayout::text("*")},
      {PdfLayout::Breite::fest(100),
       PdfLayout::text("42", {PdfSchrift::courierFett, 12}, PdfAusrichtung::mitte)},
      {PdfLayout::Breite::flex(), PdfLayout::text("Beschreibung")},
  }));
  layout.hinzufuegen(PdfLayout::rahmen(PdfLayout::text("Mitte", {}, PdfAusrichtung::mitte), 0,
                                       PdfAusrichtung::mitte));
  layout.hinzufuegen(PdfLayout::zeile({
      {PdfLayout::Breite::flex(),
       PdfLayout::spalte({PdfLayout::text("links")}, PdfAusrichtung::mitte)},
      {PdfLayout::Breite::flex(),
       PdfLayout::spalte({PdfLayout::text("rechts")}, PdfAusrichtung::mitte)},
  }));
  auto wo = nachText(zeichneUndLies(layout, "zellen"));
  auto mitte = [](const test::PdfWort& wort) { return (wort.xMin + wort.xMax) / 2; };
  const double breite = kRechts - kLinks;
  EXPECT_NEAR(wo["*"].xMin, kLinks, 0.5);
  // The second column spans 10 to 110 from the left margin, so its middle lies at 10 + 50 = 60;
  // the flexible third column starts at 110.
  EXPECT_NEAR(mitte(wo["42"]), kLinks + 10 + 50, 0.5);
  EXPECT_NEAR(wo["Beschreibung"].xMin, kLinks + 110, 0.5);
  EXPECT_NEAR(mitte(wo["Mitte"]), kLinks + breite / 2, 0.5);
  // Two flexible cells share the width equally, which puts their centres at one quarter and three
  // quarters of it.
  EXPECT_NEAR(mitte(wo["links"]), kLinks + breite / 4, 0.5);
  EXPECT_NEAR(mitte(wo["rechts"]), kLinks + 3 * breite / 4, 0.5);
}

// A table measures its cells at the table's width before it gives each its column: a text that
// fit on one line there must still break inside a narrower column, and one that fits keeps
// its line.
TEST(PdfLayout, TabellenZelleBrichtInIhrerSpalteUm) {
  std::string lang, kurz = "kurz";
  for (int i = 0; i < 12; ++i) lang += "links" + std::to_string(i) + " ";
  std::string rechts;
  for (int i = 0; i < 12; ++i) rechts += "rechts" + std::to_string(i) + " ";
  PdfLayout layout;
  layout.hinzufuegen(PdfLayout::tabelle({{PdfLayout::text(lang), PdfLayout::text(rechts)},
                                         {PdfLayout::text(kurz), PdfLayout::text("x")}}));
  auto woerter = zeichneUndLies(layout, "tabelle");
  auto wo = nachText(woerter);
  ASSERT_TRUE(wo.count("links11") && wo.count("rechts0") && wo.count("kurz"));
  const double grenze = wo["rechts0"].xMin;
  for (int i = 0; i < 12; ++i) {
    EXPECT_LE(wo["links" + std::to_string(i)].xMax, grenze) << i;
  }
  EXPECT_GT(wo["links11"].yMin, wo["links0"].yMin + 1) << "the left column breaks";
  EXPECT_NEAR(wo["kurz"].xMin, kLinks, 0.5);
}

}  // namespace
}  // namespace orvel
