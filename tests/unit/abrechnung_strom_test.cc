// The statement written row by row (the export's way) against the same statement built as a
// model and written whole: a reader finds the same file.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gelesene_mappe.h"
#include "reports/abrechnung.h"
#include "reports/export_fehler.h"
#include "reports/xlsx_schreiber.h"
#include "test_home.h"
#include "util/kilometer.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

using test::GeleseneMappe;
using test::GelesenesBlatt;

std::int64_t lokal(int jahr, int monat, int tag, int stunde = 10) {
  std::tm teile{};
  teile.tm_year = jahr - 1900;
  teile.tm_mon = monat - 1;
  teile.tm_mday = tag;
  teile.tm_hour = stunde;
  teile.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&teile)) * 1000;
}

daten::Benutzer anna() {
  daten::Benutzer anna;
  anna.name = "Anna Orgel";
  anna.strasse = "Kirchweg 1";
  anna.ort = "12345 Dorf";
  anna.pruefung = "C";
  anna.stundenSatz = 20.0;
  return anna;
}

daten::ExportGemeinde gemeinde(std::int64_t nr, std::string name, std::optional<Geld> kmSatz = {},
                               bool hinUndZurueck = true) {
  daten::ExportGemeinde g;
  g.gemeindeId = nr;
  g.name = std::move(name);
  g.vereinbarung = "Vereinbarung " + std::to_string(nr);
  g.kmSatz = kmSatz;
  g.hinUndZurueck = hinUndZurueck;
  return g;
}

daten::AbrechnungsDienst dienst(std::string gruppe, double stunden, std::int64_t von,
                                std::string km, std::optional<std::string> bemerkung = "") {
  return {"Messe",
          std::move(gruppe),
          stunden,
          von,
          von + 3600000,
          std::move(bemerkung),
          Kilometer::aus(std::move(km))};
}

struct Fall {
  const char* name;
  std::vector<daten::ExportGemeinde> gemeinden;
  std::map<std::int64_t, std::vector<daten::AbrechnungsDienst>> dienste;
  AbrechnungsRahmen rahmen;
};

std::vector<Fall> faelle() {
  std::vector<Fall> f;
  f.push_back({"ein Dienstgeber mit Kilometergeld",
               {gemeinde(1, "St. Jakob/Süd", Geld::ausCent(30))},
               {{1,
                 {dienst("A", 1.5, lokal(2024, 3, 5), "12,5", "mit Chor"),
                  dienst("A", 0.75, lokal(2024, 3, 17, 0), ""),
                  dienst("B", 2, lokal(2024, 2, 1, 23), "7", std::nullopt)}}},
               {2031, {}, std::nullopt, std::nullopt}});
  // The second statement on a sheet, the way back unpaid, an employer without services, a
  // sheet named like the default one.
  f.push_back(
      {"geteiltes Blatt und mehrere Blätter",
       {gemeinde(1, "Dom"), gemeinde(2, "Tabelle1", Geld::ausCent(35), false),
        gemeinde(3, "DOM", Geld::ausCent(20)), gemeinde(4, "Leer")},
       {{1, {dienst("A", 1, lokal(2024, 1, 7), "3")}},
        {2, {dienst("A", 2, lokal(2024, 1, 8), "4,5"), dienst("C", 3, lokal(2025, 1, 9), "")}},
        {3, {dienst("B", 2.5, lokal(2024, 6, 1), "10")}}},
       {2031, {}, std::nullopt, std::nullopt}});
  f.push_back({"keine Dienstgeber", {}, {}, {2031, {}, std::nullopt, std::nullopt}});
  // Four rates of the history in one statement, a month as the period.
  {
    Fall saetze{"Sätze und Monat",
                {gemeinde(1, "Dom"), gemeinde(2, "dom")},
                {},
                {2031,
                 {{0, 20.0}, {20260305, 21.0}, {20260310, 22.5}, {20260320, 25.0}},
                 lokal(2026, 3, 1, 0),
                 lokal(2026, 3, 31, 23)}};
    for (int tag : {2, 6, 12, 21, 28}) {
      saetze.dienste[1].push_back(dienst("A", 1, lokal(2026, 3, tag), "5"));
    }
    saetze.dienste[2].push_back(dienst("A", 1, lokal(2026, 3, 11), "5"));
    f.push_back(std::move(saetze));
  }
  // Long enough for page breaks, and amounts that widen column F.
  {
    Fall lang{"lang", {gemeinde(1, "Marienkirche", Geld::ausCent(30))}, {}, {2031, {}, {}, {}}};
    for (int i = 0; i < 130; ++i) {
      lang.dienste[1].push_back(
          dienst(i < 70 ? "A" : "B", 1 + i * 37.25, lokal(2023, 1 + i % 12, 1 + i % 28), "40"));
    }
    f.push_back(std::move(lang));
  }
  return f;
}

void gleich(const GeleseneMappe& ist, const GeleseneMappe& soll) {
  ASSERT_EQ(ist.blattNamen(), soll.blattNamen());
  for (std::size_t b = 0; b < soll.blaetter.size(); ++b) {
    const GelesenesBlatt& i = ist.blaetter[b];
    const GelesenesBlatt& s = soll.blaetter[b];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(i.zellen.size(), s.zellen.size());
    for (const auto& [name, zelle] : s.zellen) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(i.hat(name));
      const test::GeleseneZelle& z = i.zelle(name);
      EXPECT_EQ(z.typ, zelle.typ);
      EXPECT_EQ(z.wert, zelle.wert);
      EXPECT_EQ(z.ergebnis, zelle.ergebnis);
      EXPECT_EQ(z.formatId, zelle.formatId);
      EXPECT_EQ(z.format, zelle.format);
      EXPECT_EQ(z.fuellung, zelle.fuellung);
      EXPECT_EQ(z.ausrichtung, zelle.ausrichtung);
      EXPECT_EQ(z.umbruch, zelle.umbruch);
      EXPECT_EQ(z.vertikal, zelle.vertikal);
    }
    std::vector<std::string> vi = i.verbunden, vs = s.verbunden;
    std::sort(vi.begin(), vi.end());
    std::sort(vs.begin(), vs.end());
    EXPECT_EQ(vi, vs);
    EXPECT_EQ(i.breiten, s.breiten);
    EXPECT_EQ(i.papier, s.papier);
    EXPECT_EQ(i.ausrichtung, s.ausrichtung);
    EXPECT_EQ(i.seitenAnpassen, s.seitenAnpassen);
    EXPECT_EQ(i.seitenBreit, s.seitenBreit);
    EXPECT_EQ(i.seitenHoch, s.seitenHoch);
    EXPECT_EQ(i.wiederholt, s.wiederholt);
    EXPECT_EQ(i.umbrueche, s.umbrueche);
  }
}

AbrechnungsEintraegeLesen leser(const Fall& f, std::vector<std::int64_t>* gefragt = nullptr) {
  return [&f, gefragt](const daten::ExportGemeinde& g, const auto& eintrag) {
    if (gefragt) gefragt->push_back(g.gemeindeId);
    const auto gefunden = f.dienste.find(g.gemeindeId);
    if (gefunden == f.dienste.end()) return;
    for (const daten::AbrechnungsDienst& d : gefunden->second) eintrag(d);
  };
}

TEST(AbrechnungStrom, ZeileFuerZeileGeschriebenIstDieselbeDatei) {
  for (const Fall& f : faelle()) {
    SCOPED_TRACE(f.name);
    const fs::path ordner = test::freshDir("abrechnung_strom");
    const AbrechnungsEintraegeLaden laden = [&f](const daten::ExportGemeinde& g) {
      const auto gefunden = f.dienste.find(g.gemeindeId);
      return gefunden == f.dienste.end() ? std::vector<daten::AbrechnungsDienst>{}
                                         : gefunden->second;
    };
    XlsxSchreiber::schreiben(abrechnungErstellen(anna(), f.gemeinden, laden, f.rahmen),
                             ordner / "modell.xlsx");

    std::vector<std::int64_t> gefragt;
    const AbrechnungsPlan plan =
        abrechnungPlanen(anna(), f.gemeinden, leser(f, &gefragt), f.rahmen);
    XlsxSchreiber::stroemen(
        [&](MappenStrom& strom) { abrechnungSchreiben(plan, leser(f, &gefragt), strom); },
        ordner / "strom.xlsx");
    // Each employer is read twice: once for the plan, once for the rows.
    std::vector<std::int64_t> zweimal;
    for (int lauf = 0; lauf < 2; ++lauf) {
      for (const auto& g : f.gemeinden) zweimal.push_back(g.gemeindeId);
    }
    EXPECT_EQ(gefragt, zweimal);

    gleich(GeleseneMappe::lesen(ordner / "strom.xlsx"),
           GeleseneMappe::lesen(ordner / "modell.xlsx"));
  }
}

// Every entry row reports its count once, in order; what the report throws ends the writing
// without a file and reaches the caller as it was.
TEST(AbrechnungStrom, FortschrittJeZeileUndAbbruch) {
  const Fall f = faelle()[1];
  const AbrechnungsPlan plan = abrechnungPlanen(anna(), f.gemeinden, leser(f), f.rahmen);
  EXPECT_EQ(plan.dienste, 4u);
  const fs::path ordner = test::freshDir("abrechnung_fortschritt");

  std::vector<std::size_t> gemeldet;
  XlsxSchreiber::stroemen(
      [&](MappenStrom& strom) {
        abrechnungSchreiben(plan, leser(f), strom, [&](std::size_t n) { gemeldet.push_back(n); });
      },
      ordner / "ganz.xlsx");
  EXPECT_EQ(gemeldet, (std::vector<std::size_t>{1, 2, 3, 4}));
  EXPECT_TRUE(fs::exists(ordner / "ganz.xlsx"));

  struct Abgebrochen : std::runtime_error {
    Abgebrochen() : std::runtime_error("abgebrochen") {}
  };
  EXPECT_THROW(XlsxSchreiber::stroemen(
                   [&](MappenStrom& strom) {
                     abrechnungSchreiben(plan, leser(f), strom, [](std::size_t n) {
                       if (n == 2) throw Abgebrochen();
                     });
                   },
                   ordner / "abgebrochen.xlsx"),
               Abgebrochen);
  EXPECT_FALSE(fs::exists(ordner / "abgebrochen.xlsx"));
  for (const auto& eintrag : fs::directory_iterator(ordner)) {
    EXPECT_EQ(eintrag.path().filename(), "ganz.xlsx");
  }
}

// A writer that keeps one row cannot go back: a row above one written, a merge whose first row
// is written, or a width after the first row (an automatic one counts the rows it sees) is
// refused rather than lost.
TEST(AbrechnungStrom, ZeilenNurAbwaerts) {
  const fs::path ordner = test::freshDir("abrechnung_abwaerts");
  const std::vector<Zelle> zeile{Zelle{std::string("x"), ZellStil::Standard}};
  for (int fall = 0; fall < 3; ++fall) {
    SCOPED_TRACE(fall);
    EXPECT_THROW(XlsxSchreiber::stroemen(
                     [&](MappenStrom& strom) {
                       const std::size_t b = strom.blattAnlegen("Blatt");
                       strom.zeile(b, 3, zeile);
                       if (fall == 0) strom.zeile(b, 2, zeile);
                       if (fall == 1) strom.verbinden(b, Bereich{3, 0, 4, 1});
                       if (fall == 2) strom.spaltenBreite(b, 0, std::nullopt);
                     },
                     ordner / "falsch.xlsx"),
                 ExportFehler);
    EXPECT_FALSE(fs::exists(ordner / "falsch.xlsx"));
  }
}

// The first pass may read in any order; of several faulty kilometre texts it names the first in
// the statement's order (group, then begin), as the rows would meet them.
TEST(AbrechnungStrom, PlanNenntDenErstenFehlerDerAbrechnung) {
  Fall f{"Fehler", {gemeinde(1, "Dom")}, {}, {2031, {}, std::nullopt, std::nullopt}};
  f.dienste[1] = {
      dienst("B", 1, lokal(2024, 1, 2), "zwei"), dienst("A", 1, lokal(2024, 3, 4), "drei"),
      dienst("A", 1, lokal(2024, 2, 5), "vier"), dienst("A", 1, lokal(2024, 1, 1), "1")};
  for (bool umgekehrt : {false, true}) {
    SCOPED_TRACE(umgekehrt);
    Fall gelesen = f;
    if (umgekehrt) std::reverse(gelesen.dienste[1].begin(), gelesen.dienste[1].end());
    try {
      abrechnungPlanen(anna(), gelesen.gemeinden, leser(gelesen), gelesen.rahmen);
      ADD_FAILURE() << "kein Abbruch";
    } catch (const ExportFehler& fehler) {
      EXPECT_NE(std::string(fehler.what()).find("„vier“"), std::string::npos) << fehler.what();
      EXPECT_NE(std::string(fehler.what()).find("05.02.2024"), std::string::npos) << fehler.what();
    }
  }
}

}  // namespace
}  // namespace orvel
