// The kilometre money of two parishes, by hand, by the program and by LibreOffice.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "daten/benutzer_repository.h"
#include "daten/export_repository.h"
#include "daten/gemeinde_repository.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "gelesene_mappe.h"
#include "libreoffice_nachrechnen.h"
#include "pdf_poppler.h"
#include "reports/abrechnung.h"
#include "reports/export_fehler.h"
#include "reports/kilometergeld.h"
#include "reports/xlsx_schreiber.h"
#include "screens/export/excel_export_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "util/zeit.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde = 10) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

// Clara, 20,00 € an hour; items A 2 hours, B 1,5 hours, V 0,75 hours.
//
// St. Marien: 0,30 € per km, there and back (the typed km are one way)
//   01.03. A "12"  → 24 km × 0,30 = 7,20
//   08.03. A "7,5" → 15 km × 0,30 = 4,50
//   15.03. B "0"   →  0 km        = 0,00
//   2 services with km, 39 km, 11,70 €
// St. Jakob: 0,35 € per km, one way
//   10.01. V "7,5" →  7,5 km × 0,35 = 2,625
//   21.06. B "10"  → 10   km × 0,35 = 3,50
//   30.06. A ""    →  0 km
//   2 services with km, 17,5 km, 6,125 → 6,13 € (rounded half away from zero, once)
// St. Paul: no kilometre money, way back on
//   05.05. A "20"  → 40 km, no money
// Together: 5 services with km, 96,5 km, 17,83 €.
struct Handrechnung {
  const char* blatt;
  std::int64_t dienste;
  double kmGetippt, kmGefahren;
  std::optional<std::int64_t> cent;
  double satz;  // NaN: no rate
};
const Handrechnung kMarien{"St. Marien", 2, 19.5, 39, 1170, 0.30};
const Handrechnung kJakob{"St. Jakob", 2, 17.5, 17.5, 613, 0.35};
const Handrechnung kPaul{"St. Paul", 1, 20, 40, std::nullopt, std::nan("")};

class FahrtkostenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    daten::Benutzer b;
    b.name = "Clara";
    b.strasse = "Domplatz 1";
    b.ort = "12345 Orvel";
    b.stundenSatz = 20.0;
    clara = daten::BenutzerRepository(host.app.database()).einfuegen(b);
    daten::GemeindeRepository gemeinden(host.app.database());
    const auto gemeinde = [&](const char* name, std::optional<Geld> satz, bool hinUndZurueck) {
      daten::Gemeinde g;
      g.name = name;
      g.kmSatz = satz;
      g.hinUndZurueck = hinUndZurueck;
      return gemeinden.einfuegen(g);
    };
    marien = gemeinde("St. Marien", Geld::ausCent(30), true);
    jakob = gemeinde("St. Jakob", Geld::ausCent(35), false);
    paul = gemeinde("St. Paul", std::nullopt, true);
    db::Connection db = test::verbindung();
    const auto a = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 2.0);
    const auto b15 = test::fuegeEntgeltEin(db, "B", "Andacht", 1.5);
    const auto v = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.75);
    const auto dienst = [&](std::int64_t wo, std::int64_t was, std::int64_t von,
                            const std::string& km) {
      test::fuegeDienstEin(db, clara, wo, was, von, von + 3600000, km);
    };
    dienst(marien, a, ms(2026, 3, 1), "12");
    dienst(marien, a, ms(2026, 3, 8), "7,5");
    dienst(marien, b15, ms(2026, 3, 15), "0");
    dienst(jakob, v, ms(2026, 1, 10), "7,5");
    dienst(jakob, b15, ms(2026, 6, 21), "10");
    dienst(jakob, a, ms(2026, 6, 30), "");
    dienst(paul, a, ms(2026, 5, 5), "20");
    host.app.setAktuelleBenutzerNr(clara);
    host.app.uhr().stelle(LocalDateTime{2027, 1, 4, 9, 0});
  }
  void TearDown() override { host.app.setAktuelleBenutzerNr(std::nullopt); }

  // The statement of every parish for 2026, saved to `datei`.
  void exportieren(const fs::path& datei) {
    ExcelExportState seite(host, host.app);
    for (std::size_t i = 0; i < seite.gemeindeAnzahl(); ++i) seite.setGemeindeChecked(i, true);
    seite.setDatumVon(ms(2026, 1, 1, 0));
    seite.setDatumBis(ms(2026, 12, 31, 0));
    host.saveAnswers = {datei.string()};
    seite.saveToExcel();
    ASSERT_EQ(host.snacks.back(), "Excel-Datei nach " + datei.string() + " gespeichert.");
  }

  Fahrtkosten programm(std::int64_t gemeindeNr) {
    daten::ExportRepository export_(host.app.database());
    for (const daten::ExportGemeinde& g : export_.gemeindenFuerAbrechnung(clara)) {
      if (g.gemeindeId != gemeindeNr) continue;
      return fahrtkostenBerechnen(
          g, export_.abrechnungsDienste(clara, g.gemeindeId, ms(2026, 1, 1, 0), ms(2027, 1, 1, 0)));
    }
    ADD_FAILURE() << "keine Gemeinde " << gemeindeNr;
    return {};
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t clara = 0, marien = 0, jakob = 0, paul = 0;
};

TEST_F(FahrtkostenTest, ProgrammRechnetWieVonHand) {
  for (const auto& [nr, hand] :
       {std::pair{marien, kMarien}, std::pair{jakob, kJakob}, std::pair{paul, kPaul}}) {
    SCOPED_TRACE(hand.blatt);
    const Fahrtkosten f = programm(nr);
    EXPECT_EQ(f.dienste, hand.dienste);
    EXPECT_DOUBLE_EQ(f.kilometer, hand.kmGefahren);
    EXPECT_EQ(f.betrag ? std::optional(f.betrag->cent()) : std::nullopt, hand.cent);
    EXPECT_TRUE(f.keineZahl.empty());
  }
  Fahrtkosten zusammen;
  for (std::int64_t nr : {marien, jakob, paul}) zusammen += programm(nr);
  EXPECT_EQ(zusammen.dienste, 5);
  EXPECT_DOUBLE_EQ(zusammen.kilometer, 96.5);
  ASSERT_TRUE(zusammen.betrag);
  EXPECT_EQ(zusammen.betrag->cent(), 1783);
}

// A text that is no number is counted nowhere and named; an empty one counts as no km.
TEST_F(FahrtkostenTest, KeineZahlWirdBenanntNichtGezaehlt) {
  const KilometerErstattung erstattung{Geld::ausCent(30), true};
  const Fahrtkosten f = fahrtkostenBerechnen(erstattung, {{ms(2026, 5, 3), Kilometer("zwölf")},
                                                          {ms(2026, 5, 4), Kilometer("10")},
                                                          {ms(2026, 5, 5), std::nullopt},
                                                          {ms(2026, 5, 6), Kilometer(" ")}});
  EXPECT_EQ(f.dienste, 1);
  EXPECT_DOUBLE_EQ(f.kilometer, 20);
  ASSERT_TRUE(f.betrag);
  EXPECT_EQ(f.betrag->cent(), 600);
  ASSERT_EQ(f.keineZahl.size(), 1u);
  EXPECT_EQ(kilometerKeineZahlText(f.keineZahl[0].km->text(), f.keineZahl[0].beginn, "St. Marien"),
            "Die Kilometerangabe „zwölf“ beim Dienst vom 03.05.2026 für „St. Marien“ ist keine "
            "Zahl.");
}

// The statement's cells: the rate in G6, each row's value referring to it, the sum row.
TEST_F(FahrtkostenTest, AbrechnungVerweistAufDenKilometersatz) {
  const fs::path datei = test::freshDir("fahrtkosten-zellen") / "abrechnung.xlsx";
  exportieren(datei);
  const auto mappe = test::GeleseneMappe::lesen(datei);
  const auto& marienBlatt = mappe.blatt("St. Marien");
  EXPECT_EQ(marienBlatt.zelle("F6").wert, "Kilometersatz:");
  EXPECT_DOUBLE_EQ(marienBlatt.zelle("G6").zahl(), 0.30);
  EXPECT_EQ(marienBlatt.zelle("G6").format, marienBlatt.zelle("G5").format) << "euro style";
  // Group A first, by begin, then B.
  EXPECT_EQ(marienBlatt.zelle("H12").wert, "=G12*$G$6*2");
  EXPECT_EQ(marienBlatt.zelle("H13").wert, "=G13*$G$6*2");
  EXPECT_EQ(marienBlatt.zelle("H14").wert, "=G14*$G$6*2");
  EXPECT_EQ(marienBlatt.zelle("H12").format, marienBlatt.zelle("G5").format);
  EXPECT_EQ(marienBlatt.zelle("D15").wert, "Summe:");
  EXPECT_EQ(marienBlatt.zelle("F15").wert, "=ROUND(SUM(F12:F14),2)");
  EXPECT_EQ(marienBlatt.zelle("H15").wert, "=ROUND(SUM(H12:H14),2)");
  EXPECT_DOUBLE_EQ(std::stod(marienBlatt.zelle("H15").ergebnis), 11.70);
  const auto& jakobBlatt = mappe.blatt("St. Jakob");
  EXPECT_DOUBLE_EQ(jakobBlatt.zelle("G6").zahl(), 0.35);
  EXPECT_EQ(jakobBlatt.zelle("H12").wert, "=G12*$G$6");
  EXPECT_DOUBLE_EQ(std::stod(jakobBlatt.zelle("H15").ergebnis), 6.13);
  // Without a rate: no rate, no values, no sum of them.
  const auto& paulBlatt = mappe.blatt("St. Paul");
  EXPECT_FALSE(paulBlatt.hat("G6"));
  EXPECT_FALSE(paulBlatt.hat("H12"));
  EXPECT_FALSE(paulBlatt.hat("H13"));
  EXPECT_EQ(paulBlatt.zelle("G12").zahl(), 20);
}

TEST_F(FahrtkostenTest, LibreOfficeRechnetWieVonHand) {
  if (!fs::exists("/usr/bin/soffice")) {
    GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert.";
  }
  const fs::path ordner = test::freshDir("fahrtkosten-libreoffice");
  const fs::path datei = ordner / "abrechnung.xlsx";
  exportieren(datei);
  const auto blaetter = test::nachrechnen({datei}, ordner);
  ASSERT_EQ(blaetter.size(), 3u) << "LibreOffice hat die Mappe nicht berechnet.";
  for (const auto& [nr, hand] :
       {std::pair{marien, kMarien}, std::pair{jakob, kJakob}, std::pair{paul, kPaul}}) {
    SCOPED_TRACE(hand.blatt);
    const test::NachgerechnetesBlatt& lo = blaetter.at(hand.blatt);
    EXPECT_DOUBLE_EQ(lo.km, hand.kmGetippt);
    if (hand.cent) {
      EXPECT_DOUBLE_EQ(lo.kmSatz, hand.satz);
      EXPECT_DOUBLE_EQ(lo.kmWerte, hand.kmGefahren * hand.satz);
      EXPECT_EQ(std::llround(lo.kmGeld * 100), *hand.cent);
    } else {
      EXPECT_TRUE(std::isnan(lo.kmSatz));
      EXPECT_EQ(lo.kmWerte, 0);
      EXPECT_TRUE(std::isnan(lo.kmGeld));
    }
    const Fahrtkosten f = programm(nr);
    EXPECT_EQ(f.betrag ? std::optional(f.betrag->cent()) : std::nullopt, hand.cent);
  }
}

// Rows of a workbook after LibreOffice recomputed it: column A's text to column F.
std::map<std::string, double> spalteFNachgerechnet(const fs::path& mappe, const fs::path& ordner) {
  const std::string ausgabe =
      test::ausgabeVon(std::string("/usr/bin/python3 '") + ORVEL_SOURCE_DIR +
                       "/tests/support/xlsx_spalte_nachrechnen.py' '" + mappe.string() + "' '" +
                       ordner.string() + "'");
  std::map<std::string, double> werte;
  std::istringstream zeilen(ausgabe);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    const std::size_t tab = zeile.find('\t');
    if (tab != std::string::npos) werte[zeile.substr(0, tab)] = std::stod(zeile.substr(tab + 1));
  }
  return werte;
}

// The year overview and the tax year's workbook show the statement's figures.
TEST_F(FahrtkostenTest, UebersichtUndSteuerjahrWieDieAbrechnung) {
  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_EQ(uebersicht.zeitraumText(), "Jahr 2026");
  ASSERT_EQ(uebersicht.zeilen().size(), 3u);
  for (const Handrechnung& hand : {kMarien, kJakob, kPaul}) {
    SCOPED_TRACE(hand.blatt);
    const JahresUebersichtState::Zeile* zeile = nullptr;
    for (const auto& z : uebersicht.zeilen()) {
      if (z.name == hand.blatt) zeile = &z;
    }
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->fahrt.dienste, hand.dienste);
    EXPECT_DOUBLE_EQ(zeile->fahrt.kilometer, hand.kmGefahren);
    EXPECT_EQ(zeile->fahrt.betrag ? std::optional(zeile->fahrt.betrag->cent()) : std::nullopt,
              hand.cent);
  }
  EXPECT_EQ(uebersicht.summe().fahrt.dienste, 5);
  EXPECT_DOUBLE_EQ(uebersicht.summe().fahrt.kilometer, 96.5);
  ASSERT_TRUE(uebersicht.summe().fahrt.betrag);
  EXPECT_EQ(uebersicht.summe().fahrt.betrag->cent(), 1783);
  EXPECT_EQ(JahresUebersichtState::fahrtText(uebersicht.summe()),
            "5 Dienste mit km, 96,5 km gefahren, Kilometergeld 17,83\u00a0€");
  EXPECT_NE(uebersicht.pdfDaten("04.01.2027")
                .fahrten.find("St. Jakob 2 Dienste mit km, 17,5 km gefahren, Kilometergeld "
                              "6,13\u00a0€; "),
            std::string::npos);

  const auto mappe = uebersicht.jahresMappe();
  ASSERT_TRUE(mappe);
  const fs::path ordner = test::freshDir("fahrtkosten-steuerjahr");
  XlsxSchreiber::schreiben(*mappe, ordner / "steuerjahr.xlsx");
  // The parishes in the order of their first service: St. Jakob's 10.01. (one way) in row 4,
  // St. Marien's 01.03. (there and back) in row 9, after Jakob's three rows, sum and gap.
  const auto gelesen = test::GeleseneMappe::lesen(ordner / "steuerjahr.xlsx").blaetter.at(0);
  EXPECT_EQ(gelesen.zelle("H4").wert, "=G4");
  EXPECT_DOUBLE_EQ(gelesen.zelle("I4").zahl(), 0.35);
  EXPECT_EQ(gelesen.zelle("J4").wert, "=H4*I4");
  EXPECT_EQ(gelesen.zelle("A9").wert, "St. Marien");
  EXPECT_EQ(gelesen.zelle("H9").wert, "=G9*2");
  EXPECT_DOUBLE_EQ(gelesen.zelle("I9").zahl(), 0.30);
  if (!fs::exists("/usr/bin/soffice")) {
    GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert.";
  }
  const auto werte = spalteFNachgerechnet(ordner / "steuerjahr.xlsx", ordner);
  const auto wert = [&](const std::string& zeile) {
    EXPECT_EQ(werte.count(zeile), 1u) << zeile;
    return werte.count(zeile) ? werte.at(zeile) : -1;
  };
  for (const Handrechnung& hand : {kMarien, kJakob, kPaul}) {
    SCOPED_TRACE(hand.blatt);
    const std::string name = hand.blatt;
    EXPECT_EQ(wert("Dienste mit km: " + name), hand.dienste);
    EXPECT_DOUBLE_EQ(wert("km gefahren: " + name), hand.kmGefahren);
    if (hand.cent) {
      EXPECT_EQ(std::llround(wert("Kilometergeld: " + name) * 100), *hand.cent);
    } else {
      EXPECT_EQ(werte.count("Kilometergeld: " + name), 0u);
    }
  }
  EXPECT_EQ(wert("Dienste mit km gesamt"), 5);
  EXPECT_DOUBLE_EQ(wert("km gefahren gesamt"), 96.5);
  EXPECT_EQ(std::llround(wert("Kilometergeld gesamt") * 100), 1783);
}

// A stored text that is no number stops the statement; the overview and the tax year name the
// same service in the same words and count it nowhere.
TEST_F(FahrtkostenTest, KeineZahlUeberallMitDemselbenHinweis) {
  {
    db::Connection db = test::verbindung();
    const auto a = db.select("SELECT entgelt_id FROM EntgeltTabelle WHERE gruppe = 'A'")
                       .at(0)
                       .integer("entgelt_id");
    test::fuegeDienstEin(db, clara, marien, a, ms(2026, 5, 3), ms(2026, 5, 3, 11), "zwölf");
  }
  const std::string hinweis =
      "Die Kilometerangabe „zwölf“ beim Dienst vom 03.05.2026 für „St. Marien“ ist keine Zahl.";
  daten::ExportRepository export_(host.app.database());
  const auto benutzer = daten::BenutzerRepository(host.app.database()).mitNr(clara);
  ASSERT_TRUE(benutzer);
  try {
    abrechnungErstellen(
        *benutzer, export_.gemeindenFuerAbrechnung(clara),
        [&](const daten::ExportGemeinde& g) {
          return export_.abrechnungsDienste(clara, g.gemeindeId, std::nullopt, std::nullopt);
        },
        2027);
    ADD_FAILURE() << "the statement was made";
  } catch (const ExportFehler& fehler) {
    EXPECT_EQ(std::string(fehler.what()), "Export abgebrochen: " + hinweis);
  }

  JahresUebersichtState uebersicht(host, host.app);
  for (const auto& z : uebersicht.zeilen()) {
    if (z.name != "St. Marien") continue;
    EXPECT_EQ(JahresUebersichtState::kmHinweis(z), hinweis);
    EXPECT_EQ(z.fahrt.dienste, kMarien.dienste);
    EXPECT_DOUBLE_EQ(z.fahrt.kilometer, kMarien.kmGefahren);
  }
  const auto mappe = uebersicht.jahresMappe();
  ASSERT_TRUE(mappe);
  bool genannt = false;
  const Arbeitsblatt& blatt = mappe->blatt(0);
  for (std::size_t z = 0; z < blatt.benutzteZeilen(); ++z) {
    const Zelle* zelle = blatt.zelle(z, 0);
    if (const auto* text = zelle ? std::get_if<std::string>(&zelle->wert) : nullptr) {
      genannt = genannt || *text == hinweis;
    }
  }
  EXPECT_TRUE(genannt);
}

}  // namespace
}  // namespace orvel
