/*
 * Tests the workbook writer by building an Arbeitsmappe in memory, writing it and reading the file
 * back through GeleseneMappe, so the checks rest on what is in the file. The other half covers
 * failure: an unwritable target or a value that cannot be stored must end in ExportFehler, with
 * existing files unchanged and no remains in the folder. alleZellarten supplies the sample
 * workbook for most of these cases.
 */
#include "reports/xlsx_schreiber.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "reports/export_fehler.h"
#include "gelesene_mappe.h"
#include "test_home.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

using test::GeleseneMappe;

std::string inhalt(const fs::path& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// The order of the names is unspecified, as directory_iterator promises none; a test that expects
// several entries has to sort them.
std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename());
  return namen;
}

// The number format expected for cells with the Euro style; negative amounts are shown in red.
const std::string kEuro = "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]";

// One sheet with a cell of every kind, with and without the named styles.
Arbeitsmappe alleZellarten() {
  Arbeitsmappe mappe("Zellen");
  Arbeitsblatt& b = mappe.blatt(0);
  // The second formula carries no computed result, which has to be written as well as the one with
  // 4048.
  b.zeileAnhaengen({"Text", "", std::int64_t{2024}, 12.5, Datum{2024, 3, 5},
                    Formel{"=C1*2", 4048.0}, Formel{"=SUM(C1:D1)", std::nullopt}});
  b.zeileAnhaengen({"grau", "mitte", 7.0, 1234.5, -0.5, Datum{2023, 12, 31}});
  b.stilSetzen(1, 0, ZellStil::Grau);
  b.stilSetzen(1, 1, ZellStil::GrauZentriert);
  b.stilSetzen(1, 2, ZellStil::ZweiNachkommastellen);
  b.stilSetzen(1, 3, ZellStil::Euro);
  b.stilSetzen(1, 4, ZellStil::Euro);
  b.stilSetzen(1, 5, ZellStil::Grau);
  b.stilSetzen(2, 2, ZellStil::Grau);  // a styled cell without a value
  return mappe;
}

TEST(XlsxSchreiber, ZellartenUndStileKommenSoAn) {
  const fs::path datei = test::freshDir("zellen") / "zellen.xlsx";
  XlsxSchreiber::schreiben(alleZellarten(), datei);
  const GeleseneMappe gelesen = GeleseneMappe::lesen(datei);
  ASSERT_EQ(gelesen.blattNamen(), std::vector<std::string>{"Zellen"});
  const auto& blatt = gelesen.blaetter[0];

  struct Fall {
    std::string zelle, typ, wert;
    int formatId;
    std::string fuellung, ausrichtung;
  };
  // Cells are listed by their sheet name, so row 1, column 5 of the builder is F2 here. Ids 1, 2
  // and 14 are built-in number formats, while 164 is the first one free for custom formats; its
  // text is compared with kEuro below. F2 shows that a grey fill leaves the date format in place.
  const std::vector<Fall> faelle = {
      {"A1", "s", "Text", 0, "", ""},
      {"B1", "s", "", 0, "", ""},
      {"C1", "n", "2024", 1, "", ""},
      {"D1", "n", "12.5", 2, "", ""},
      {"E1", "d", "2024-03-05", 14, "", ""},
      {"F1", "f", "=C1*2", 0, "", ""},
      {"G1", "f", "=SUM(C1:D1)", 0, "", ""},
      {"A2", "s", "grau", 0, "solid:FFC0C0C0", ""},
      {"B2", "s", "mitte", 0, "solid:FFC0C0C0", "center"},
      {"C2", "n", "7", 2, "", ""},
      {"D2", "n", "1234.5", 164, "", ""},
      {"E2", "n", "-0.5", 164, "", ""},
      {"F2", "d", "2023-12-31", 14, "solid:FFC0C0C0", ""},
      {"C3", "n", "", 0, "solid:FFC0C0C0", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zelle);
    const auto& z = blatt.zelle(f.zelle);
    EXPECT_EQ(z.typ, f.typ);
    EXPECT_EQ(z.wert, f.wert);
    EXPECT_EQ(z.formatId, f.formatId);
    EXPECT_EQ(z.fuellung, f.fuellung);
    EXPECT_EQ(z.ausrichtung, f.ausrichtung);
  }
  EXPECT_EQ(blatt.zelle("D2").format, kEuro);
  EXPECT_EQ(blatt.zelle("F1").ergebnis, "4048");
  // The second row ends at F, and in the third only C3 was styled: cells that were never set must
  // not appear in the file.
  EXPECT_FALSE(blatt.hat("G2"));
  EXPECT_FALSE(blatt.hat("A3"));
}

TEST(XlsxSchreiber, VerbundeneBereicheUndSpaltenbreiten) {
  Arbeitsmappe mappe("Breiten");
  Arbeitsblatt& b = mappe.blatt(0);
  b.zeileAnhaengen({"Name", "", "", "", "Überschrift, die nicht zählt"});
  b.zeileAnhaengen({"", "", "", "", "Kilometersatz:"});
  // Styled as Euro below, so the width has to be measured on the formatted result and not on the
  // bare number or the formula.
  b.zeileAnhaengen({"", "", "", "", Formel{"=1", 1234567.891}});
  b.stilSetzen(2, 4, ZellStil::Euro);
  b.zeileAnhaengen({"", "", "", "", Formel{"=2", std::nullopt}});
  b.stilSetzen(0, 0, ZellStil::Grau);
  // A Bereich names first row, first column, last row, last column, counted from 0: 0, 4, 0, 6
  // becomes E1:G1.
  b.verbinden(Bereich{0, 4, 0, 6});
  // The text given here replaces "Name" in A1, while the grey style set before stays.
  b.verbinden(Bereich{0, 0, 1, 2}, "Erste\nZweite");
  b.spaltenBreiteSetzen(0, 11.5);
  b.spaltenBreiteSetzen(2, 21.5);
  b.automatischeBreiteSetzen(4);
  b.automatischeBreiteSetzen(7);  // nothing in it

  const fs::path datei = test::freshDir("breiten") / "b.xlsx";
  XlsxSchreiber::schreiben(mappe, datei);
  const auto blatt = GeleseneMappe::lesen(datei).blatt("Breiten");

  EXPECT_EQ(blatt.verbunden, (std::vector<std::string>{"E1:G1", "A1:C2"}));
  EXPECT_EQ(blatt.zelle("A1").wert, "Erste\nZweite");
  EXPECT_EQ(blatt.zelle("A1").fuellung, "solid:FFC0C0C0");
  EXPECT_EQ(blatt.zelle("E1").wert, "Überschrift, die nicht zählt");
  EXPECT_DOUBLE_EQ(blatt.breiten.at("A"), test::gespeicherteBreite(11.5));
  EXPECT_DOUBLE_EQ(blatt.breiten.at("C"), test::gespeicherteBreite(21.5));
  // "1.234.567,89 €" is the widest content: 14 characters; the merged heading
  // does not count.
  EXPECT_GE(blatt.breiten.at("E"), test::gespeicherteBreite(14));
  // The merged heading has 28 characters, so the upper bound of 20 fails if it is measured after
  // all.
  EXPECT_LT(blatt.breiten.at("E"), test::gespeicherteBreite(20));
  // Automatic width on a column without content ends at the standard width.
  EXPECT_DOUBLE_EQ(blatt.breiten.at("H"), test::gespeicherteBreite(8.43));
}

TEST(XlsxSchreiber, ErsetztEineVorhandeneDateiVollstaendig) {
  const fs::path ordner = test::freshDir("ersetzen");
  const fs::path datei = ordner / "orvel_dienst.xlsx";
  std::ofstream(datei) << "alter Inhalt";
  XlsxSchreiber::schreiben(alleZellarten(), datei);
  EXPECT_EQ(GeleseneMappe::lesen(datei).blattNamen(), std::vector<std::string>{"Zellen"});
  // The target must be the only entry, so no temporary file may remain beside it.
  EXPECT_EQ(eintraege(ordner), std::vector<std::string>{"orvel_dienst.xlsx"});
}

TEST(XlsxSchreiber, FehlschlagHinterlaesstKeineDateiUndLaesstDieAlteStehen) {
  struct Fall {
    std::string name;
    std::string ziel;  // below the scratch folder
    bool zuLangerText;
  };
  // The first three targets cannot be written because of the folder structure. The last is
  // writable, but its content is rejected, which must not cost the old file either.
  const std::vector<Fall> faelle = {
      {"Ordner fehlt", "fehlt/a.xlsx", false},
      {"Ordner ist eine Datei", "alt.xlsx/a.xlsx", false},
      {"Ziel ist ein Ordner", "ordner", false},
      {"libxlsxwriter lehnt ab", "alt.xlsx", true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path ordner = test::freshDir("fehlschlag");
    std::ofstream(ordner / "alt.xlsx") << "alter Inhalt";
    fs::create_directory(ordner / "ordner");
    // A file inside the folder lets the check at the end see that the folder itself was not
    // replaced or emptied.
    std::ofstream(ordner / "ordner" / "drin") << "x";

    Arbeitsmappe mappe = alleZellarten();
    // 40000 characters exceed the 32767 that a cell in an xlsx file can hold.
    if (f.zuLangerText) mappe.blatt(0).zelleSchreiben(5, 0, std::string(40000, 'x'));
    EXPECT_THROW(XlsxSchreiber::schreiben(mappe, ordner / f.ziel), ExportFehler);

    std::vector<std::string> danach = eintraege(ordner);
    std::sort(danach.begin(), danach.end());
    EXPECT_EQ(danach, (std::vector<std::string>{"alt.xlsx", "ordner"}));
    EXPECT_EQ(inhalt(ordner / "alt.xlsx"), "alter Inhalt");
    EXPECT_EQ(eintraege(ordner / "ordner"), std::vector<std::string>{"drin"});
  }
}

TEST(XlsxSchreiber, SchreibgeschuetzterOrdner) {
  // Permission bits do not stop root, so the expected exception would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root schreibt auch in schreibgeschützte Ordner";
  const fs::path ordner = test::freshDir("schreibgeschuetzt");
  std::ofstream(ordner / "alt.xlsx") << "alter Inhalt";
  // Only the folder loses its write permission; alt.xlsx itself stays writable. The failure
  // therefore comes from the folder, which accepts no new or renamed entries.
  fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(XlsxSchreiber::schreiben(alleZellarten(), ordner / "alt.xlsx"), ExportFehler);
  // Restored before the remaining checks, so the scratch folder can be cleared later even if one
  // of them fails.
  fs::permissions(ordner, fs::perms::owner_all);
  EXPECT_EQ(eintraege(ordner), std::vector<std::string>{"alt.xlsx"});
  EXPECT_EQ(inhalt(ordner / "alt.xlsx"), "alter Inhalt");
}

TEST(XlsxSchreiber, UngueltigeWerteBrechenAb) {
  const fs::path ordner = test::freshDir("ungueltig");
  struct Fall {
    std::string name;
    ZellWert wert;
  };
  // None of these values can be stored: xlsx numbers must be finite, February 2024 has 29 days,
  // and the date system starts in 1900.
  const std::vector<Fall> faelle = {
      {"unendlich", std::numeric_limits<double>::infinity()},
      {"NaN", std::numeric_limits<double>::quiet_NaN()},
      {"30. Februar", Datum{2024, 2, 30}},
      {"vor 1900", Datum{1899, 12, 31}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Arbeitsmappe mappe;
    mappe.blatt(0).zelleSchreiben(0, 0, f.wert);
    EXPECT_THROW(XlsxSchreiber::schreiben(mappe, ordner / "x.xlsx"), ExportFehler);
  }
  Arbeitsmappe leer;
  // A new workbook starts with one sheet; without it there is nothing to write, and that is
  // refused too.
  leer.loeschen(leer.blatt(0));
  EXPECT_THROW(XlsxSchreiber::schreiben(leer, ordner / "x.xlsx"), ExportFehler);
  // Every attempt in this test used the same folder, so one look at the end shows that none of
  // them left a file.
  EXPECT_TRUE(eintraege(ordner).empty());
}

}  // namespace
}  // namespace orvel
