#include "reports/abrechnung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gelesene_mappe.h"
#include "reports/export_fehler.h"
#include "reports/xlsx_schreiber.h"
#include "test_home.h"
#include "util/kilometer.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

using test::GeleseneMappe;
using test::GelesenesBlatt;

constexpr int kJahr = 2031;        // not the year of any entry
constexpr int kDienstJahr = 2024;  // the year of every entry below
const std::string kLinie(41, '_');

// Milliseconds since the epoch of a local date and time, as entries store them.
std::int64_t lokal(int jahr, int monat, int tag, int stunde = 10) {
  std::tm teile{};
  teile.tm_year = jahr - 1900;
  teile.tm_mon = monat - 1;
  teile.tm_mday = tag;
  teile.tm_hour = stunde;
  teile.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&teile)) * 1000 + 999;
}

daten::ExportGemeinde gemeinde(std::int64_t nr, std::string name,
                               std::optional<std::string> vereinbarung = std::nullopt) {
  daten::ExportGemeinde g;
  g.gemeindeId = nr;
  g.name = std::move(name);
  g.vereinbarung = std::move(vereinbarung);
  return g;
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

daten::AbrechnungsDienst dienst(std::string gruppe, std::string art, std::optional<double> stunden,
                                std::int64_t von, std::optional<std::string> km) {
  return {std::move(art), std::move(gruppe), stunden,           von,
          von + 3600000,  "Bemerkung",       Kilometer::aus(km)};
}

// Entries per employer id; records the order in which the employers were asked for.
struct Dienste {
  std::map<std::int64_t, std::vector<daten::AbrechnungsDienst>> jeGemeinde;
  std::vector<std::int64_t> gefragt;

  AbrechnungsEintraegeLaden laden() {
    return [this](const daten::ExportGemeinde& g) {
      gefragt.push_back(g.gemeindeId);
      return jeGemeinde[g.gemeindeId];
    };
  }
};

GeleseneMappe schreibenUndLesen(const Arbeitsmappe& mappe) {
  const fs::path datei = test::freshDir("abrechnung") / "orvel_dienst.xlsx";
  XlsxSchreiber::schreiben(mappe, datei);
  return GeleseneMappe::lesen(datei);
}

// Expected cells of one row from column A on, as openpyxl reports the values;
// "~" marks a cell that must not be in the file.
using Erwartet = std::map<std::string, std::string>;
void zeile(Erwartet& erwartet, int nr, const std::vector<std::string>& werte) {
  for (std::size_t i = 0; i < werte.size(); ++i) {
    if (werte[i] != "~")
      erwartet[std::string(1, static_cast<char>('A' + i)) + std::to_string(nr)] = werte[i];
  }
}

void kopfErwarten(Erwartet& e, int oben, const std::string& gemeinde,
                  const std::string& vereinbarung, int jahr = kDienstJahr) {
  const bool ersterKopf = oben == 1;
  // The first heading's A1:C3 is merged into one cell with the address.
  zeile(e, oben,
        {ersterKopf ? "Anna Orgel\nKirchweg 1\n12345 Dorf" : "Anna Orgel", ersterKopf ? "~" : "",
         ersterKopf ? "~" : "", "", "Organistenabrechnung für:"});
  zeile(e, oben + 1,
        {ersterKopf ? "~" : "Kirchweg 1", ersterKopf ? "~" : "", ersterKopf ? "~" : "", "", "",
         "Jahr:", std::to_string(jahr)});
  zeile(e, oben + 2,
        {ersterKopf ? "~" : "12345 Dorf", ersterKopf ? "~" : "", ersterKopf ? "~" : "", "", "",
         "Monat:"});
  zeile(e, oben + 3, {"", "", "", "", "", "Tarifgruppe:", "C"});
  zeile(e, oben + 4, {gemeinde, "", "", "", "", "Stundensatz:", "20"});
  zeile(e, oben + 5, {"", "", "", "", "", "Kilometersatz:"});
  zeile(e, oben + 6, {""});
  zeile(e, oben + 7, {"Besondere Vereinbarungen:"});
  zeile(e, oben + 8, {vereinbarung});
  zeile(e, oben + 9, {""});
  zeile(e, oben + 10,
        {"Datum", "Ort", "Art des Gottesdienstes", "Anmerkung", "Stunden", "Wert", "km", "Wert"});
}

void unterschriftErwarten(Erwartet& e, int oben) {
  zeile(e, oben, {""});
  zeile(e, oben + 1, {"Für die Richtigkeit:", "", "", "Zur Zahlung angewiesen:"});
  zeile(e, oben + 2, {""});
  zeile(e, oben + 3, {""});
  zeile(e, oben + 4, {kLinie, "", "", kLinie});
  zeile(e, oben + 5,
        {"Unterschrift Organist/Organistin", "", "", "Unterschrift Pfarrer/Pfarrerin"});
}

void zellenPruefen(const GelesenesBlatt& blatt, const Erwartet& erwartet) {
  for (const auto& [name, wert] : erwartet) {
    ASSERT_TRUE(blatt.hat(name)) << name;
    EXPECT_EQ(blatt.zelle(name).wert, wert) << name;
  }
  for (const auto& [name, zelle] : blatt.zellen) {
    EXPECT_TRUE(erwartet.count(name)) << "unerwartete Zelle " << name << ": " << zelle.wert;
  }
}

std::vector<std::string> sortiert(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Abrechnung, DreiDiensteAufEinemNeuenBlatt) {
  Dienste dienste;
  dienste.jeGemeinde[7] = {dienst("A", "Gottesdienst", 1.5, lokal(2024, 3, 5), "12,5"),
                           dienst("A", "Taufe", 0.75, lokal(2024, 3, 17, 0), ""),
                           dienst("B", "Hochzeit", std::nullopt, lokal(2024, 2, 1, 23), "7")};
  const Arbeitsmappe mappe = abrechnungErstellen(
      anna(), {gemeinde(7, "St. Jakob/Süd", "Fahrtkosten pauschal")}, dienste.laden(), kJahr);
  EXPECT_EQ(dienste.gefragt, std::vector<std::int64_t>{7});

  const GeleseneMappe gelesen = schreibenUndLesen(mappe);
  ASSERT_EQ(gelesen.blattNamen(), std::vector<std::string>{"St. Jakob Süd"});
  const GelesenesBlatt& blatt = gelesen.blaetter[0];

  Erwartet erwartet;
  kopfErwarten(erwartet, 1, "St. Jakob/Süd", "Fahrtkosten pauschal");
  // The remark, after the name of a Sunday (17 March 2024 is Judika).
  zeile(erwartet, 12,
        {"2024-03-05", "", "A | Gottesdienst", "Bemerkung", "1.5", "=E12*$G$5", "12.5"});
  zeile(erwartet, 13,
        {"2024-03-17", "", "A | Taufe", "Judika – Bemerkung", "0.75", "=E13*$G$5", "0"});
  zeile(erwartet, 14, {"2024-02-01", "", "B | Hochzeit", "Bemerkung", "0", "=E14*$G$5", "7"});
  zeile(erwartet, 15, {"~", "~", "~", "Summe:", "=SUM(E12:E14)", "=ROUND(SUM(F12:F14),2)"});
  unterschriftErwarten(erwartet, 16);
  zellenPruefen(blatt, erwartet);

  const std::string grau = "solid:FFC0C0C0";
  const std::string euro = "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]";
  struct Aussehen {
    std::string zelle;
    int formatId;
    std::string format, fuellung, ausrichtung;
  };
  for (const Aussehen& a : std::vector<Aussehen>{
           {"A1", 0, "General", "", ""},
           {"E1", 0, "General", grau, ""},
           {"F2", 0, "General", grau, ""},
           {"F3", 0, "General", grau, ""},
           {"F4", 0, "General", grau, ""},
           {"F5", 0, "General", grau, ""},
           {"F6", 0, "General", grau, ""},
           {"G2", 1, "0", "", ""},
           {"G5", 164, euro, "", ""},
           {"A12", 14, "mm-dd-yy", "", ""},
           {"E12", 2, "0.00", "", ""},
           {"F12", 164, euro, "", ""},
           {"F14", 164, euro, "", ""},
           {"G12", 2, "0.00", "", ""},
           {"D15", 0, "General", grau, "center"},
           {"E15", 2, "0.00", "", ""},
           {"F15", 164, euro, "", ""},
           {"A11", 0, "General", "", ""},
       }) {
    SCOPED_TRACE(a.zelle);
    const auto& z = blatt.zelle(a.zelle);
    EXPECT_EQ(z.formatId, a.formatId);
    EXPECT_EQ(z.format, a.format);
    EXPECT_EQ(z.fuellung, a.fuellung);
    EXPECT_EQ(z.ausrichtung, a.ausrichtung);
  }
  EXPECT_EQ(blatt.zelle("A12").typ, "d");
  EXPECT_EQ(blatt.zelle("G2").typ, "n");
  EXPECT_EQ(blatt.zelle("F12").typ, "f");
  // Stored results for viewers that do not recalculate.
  EXPECT_DOUBLE_EQ(std::stod(blatt.zelle("F12").ergebnis), 30);
  EXPECT_DOUBLE_EQ(std::stod(blatt.zelle("F13").ergebnis), 15);
  EXPECT_DOUBLE_EQ(std::stod(blatt.zelle("E15").ergebnis), 2.25);
  EXPECT_DOUBLE_EQ(std::stod(blatt.zelle("F15").ergebnis), 45);

  EXPECT_EQ(sortiert(blatt.verbunden), (std::vector<std::string>{"A1:C3", "E1:G1"}));
  EXPECT_DOUBLE_EQ(blatt.breiten.at("A"), test::gespeicherteBreite(11.5));
  EXPECT_DOUBLE_EQ(blatt.breiten.at("B"), test::gespeicherteBreite(4.5));
  EXPECT_DOUBLE_EQ(blatt.breiten.at("C"), test::gespeicherteBreite(21.5));
  EXPECT_DOUBLE_EQ(blatt.breiten.at("G"), test::gespeicherteBreite(10));
  // Automatic: wide enough for "Kilometersatz:", its longest content.
  EXPECT_GE(blatt.breiten.at("F"), test::gespeicherteBreite(14));
  EXPECT_LE(blatt.breiten.at("F"), test::gespeicherteBreite(18));
  EXPECT_EQ(blatt.breiten.size(), 5u);
}

TEST(Abrechnung, GleicherBlattnameTeiltEinBlatt) {
  Dienste dienste;
  dienste.jeGemeinde[1] = {dienst("A", "Messe", 1, lokal(2024, 1, 7), "3")};
  dienste.jeGemeinde[2] = {dienst("A", "Vesper", 2, lokal(2024, 1, 8), "4,5"),
                           dienst("C", "Konzert", 3, lokal(2024, 1, 9), "")};
  const Arbeitsmappe mappe = abrechnungErstellen(
      anna(), {gemeinde(1, "St. Jakob/Süd"), gemeinde(2, "St. Jakob Süd", "Nur sonntags")},
      dienste.laden(), kJahr);
  EXPECT_EQ(dienste.gefragt, (std::vector<std::int64_t>{1, 2}));

  const GeleseneMappe gelesen = schreibenUndLesen(mappe);
  ASSERT_EQ(gelesen.blattNamen(), std::vector<std::string>{"St. Jakob Süd"});
  const GelesenesBlatt& blatt = gelesen.blaetter[0];

  Erwartet erwartet;
  kopfErwarten(erwartet, 1, "St. Jakob/Süd", "");
  zeile(erwartet, 12,
        {"2024-01-07", "", "A | Messe", "1. Sonntag nach Epiphanias – Bemerkung", "1", "=E12*$G$5",
         "3"});
  zeile(erwartet, 13, {"~", "~", "~", "Summe:", "=SUM(E12:E12)", "=ROUND(SUM(F12:F12),2)"});
  unterschriftErwarten(erwartet, 14);
  // The second statement starts below the first one's signature block.
  kopfErwarten(erwartet, 20, "St. Jakob Süd", "Nur sonntags");
  zeile(erwartet, 31, {"2024-01-08", "", "A | Vesper", "Bemerkung", "2", "=E31*$G$24", "4.5"});
  zeile(erwartet, 32, {"2024-01-09", "", "C | Konzert", "Bemerkung", "3", "=E32*$G$24", "0"});
  zeile(erwartet, 33, {"~", "~", "~", "Summe:", "=SUM(E31:E32)", "=ROUND(SUM(F31:F32),2)"});
  unterschriftErwarten(erwartet, 34);
  zellenPruefen(blatt, erwartet);

  // Heading looks and merges stay at the fixed cells at the top.
  EXPECT_EQ(sortiert(blatt.verbunden), (std::vector<std::string>{"A1:C3", "E1:G1"}));
  EXPECT_EQ(blatt.zelle("F5").fuellung, "solid:FFC0C0C0");
  EXPECT_EQ(blatt.zelle("F24").fuellung, "");
  EXPECT_EQ(blatt.zelle("G24").formatId, 2);
  EXPECT_EQ(blatt.zelle("D33").ausrichtung, "center");
  EXPECT_DOUBLE_EQ(std::stod(blatt.zelle("F32").ergebnis), 60);
}

TEST(Abrechnung, BlaetterInDerReihenfolgeDerDienstgeber) {
  struct Fall {
    std::vector<std::string> gemeinden;
    std::vector<std::string> blaetter;
  };
  const std::vector<Fall> faelle = {
      {{"St. Jakob/Süd", "Marienkirche"}, {"St. Jakob Süd", "Marienkirche"}},
      // An employer named like the default sheet keeps its statement.
      {{"Marienkirche", "Tabelle1"}, {"Marienkirche", "Tabelle1"}},
      {{"tabelle1"}, {"tabelle1"}},
      // Names that differ only in case cannot be two sheets.
      {{"Dom", "DOM"}, {"Dom"}},
      {{}, {"Tabelle1"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.blaetter.front());
    std::vector<daten::ExportGemeinde> gemeinden;
    Dienste dienste;
    for (std::size_t i = 0; i < f.gemeinden.size(); ++i) {
      gemeinden.push_back(gemeinde(static_cast<std::int64_t>(i + 1), f.gemeinden[i]));
      dienste.jeGemeinde[static_cast<std::int64_t>(i + 1)] = {
          dienst("A", "Messe", 1, lokal(2024, 5, 1), "")};
    }
    const GeleseneMappe gelesen =
        schreibenUndLesen(abrechnungErstellen(anna(), gemeinden, dienste.laden(), kJahr));
    EXPECT_EQ(gelesen.blattNamen(), f.blaetter);
    for (std::size_t i = 0; i < f.gemeinden.size() && i < gelesen.blaetter.size(); ++i) {
      EXPECT_EQ(gelesen.blaetter[i].zelle("A5").wert, f.gemeinden[i]);
    }
    if (f.gemeinden.empty()) {
      EXPECT_TRUE(gelesen.blaetter[0].zellen.empty());
    }
  }
}

// "Anmerkung" holds the name of the service's Sunday or feast in the employer's church year and
// the service's remark, read back from the written file.
TEST(Abrechnung, AnmerkungMitKirchenjahrUndBemerkung) {
  struct Fall {
    kirchenjahr::Tradition tradition;
    std::int64_t beginn;
    std::optional<std::string> bemerkung;
    std::string anmerkung;
  };
  using kirchenjahr::Tradition;
  const std::vector<Fall> faelle = {
      {Tradition::evangelisch, lokal(2024, 12, 1), "mit Kinderchor", "1. Advent – mit Kinderchor"},
      {Tradition::evangelisch, lokal(2024, 12, 24, 16), std::nullopt, "Heiligabend (Christvesper)"},
      {Tradition::evangelisch, lokal(2024, 12, 24, 23), "", "Heiligabend (Christnacht)"},
      {Tradition::evangelisch, lokal(2024, 11, 20, 19), "Abendmahl", "Buß- und Bettag – Abendmahl"},
      // A weekday that is no feast: the remark alone, or nothing.
      {Tradition::evangelisch, lokal(2024, 11, 19), "Probe", "Probe"},
      {Tradition::evangelisch, lokal(2024, 11, 19), std::nullopt, ""},
      // The Catholic name of the same Sunday, and none for a parish without a church year.
      {Tradition::katholisch, lokal(2024, 11, 24), "Orchestermesse",
       "Christkönigssonntag – Orchestermesse"},
      {Tradition::keines, lokal(2024, 12, 1), "mit Kinderchor", "mit Kinderchor"},
      {Tradition::keines, lokal(2024, 12, 25), std::nullopt, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.anmerkung);
    daten::ExportGemeinde g = gemeinde(4, "Marienkirche");
    g.tradition = f.tradition;
    daten::AbrechnungsDienst d = dienst("A", "Messe", 1, f.beginn, "3");
    d.bemerkung = f.bemerkung;
    Dienste dienste;
    dienste.jeGemeinde[4] = {d};
    const GeleseneMappe gelesen =
        schreibenUndLesen(abrechnungErstellen(anna(), {g}, dienste.laden(), kJahr));
    const GelesenesBlatt& blatt = gelesen.blatt("Marienkirche");
    EXPECT_EQ(blatt.hat("D12") ? blatt.zelle("D12").wert : std::string(), f.anmerkung);
  }
  // A remark longer than a cell can hold is cut, and the workbook is still written.
  daten::AbrechnungsDienst lang = dienst("A", "Messe", 1, lokal(2024, 12, 1), "3");
  lang.bemerkung = std::string(40000, 'x');
  Dienste dienste;
  dienste.jeGemeinde[4] = {lang};
  const GeleseneMappe gelesen = schreibenUndLesen(
      abrechnungErstellen(anna(), {gemeinde(4, "Marienkirche")}, dienste.laden(), kJahr));
  const std::string zelle = gelesen.blatt("Marienkirche").zelle("D12").wert;
  EXPECT_TRUE(zelle.starts_with("1. Advent – xxx")) << zelle.substr(0, 30);
  EXPECT_TRUE(zelle.ends_with("x…"));
}

TEST(Abrechnung, OhneDiensteIstDieSummeNull) {
  Dienste dienste;
  const GeleseneMappe gelesen = schreibenUndLesen(
      abrechnungErstellen(anna(), {gemeinde(3, "Marienkirche")}, dienste.laden(), kJahr));
  const GelesenesBlatt& blatt = gelesen.blatt("Marienkirche");
  EXPECT_EQ(blatt.zelle("D12").wert, "Summe:");
  EXPECT_EQ(blatt.zelle("E12").typ, "n");
  EXPECT_EQ(blatt.zelle("E12").zahl(), 0);
  EXPECT_EQ(blatt.zelle("E12").formatId, 2);
  EXPECT_EQ(blatt.zelle("A18").wert, "Unterschrift Organist/Organistin");
}

TEST(Abrechnung, FehlendeOderFalscheAngabenBrechenOhneDateiAb) {
  struct Fall {
    std::string name;
    daten::Benutzer benutzer;
    std::optional<std::string> km;
    std::vector<std::string> imText;
  };
  daten::Benutzer ohneName = anna(), ohneStrasse = anna(), ohneOrt = anna();
  ohneName.name.reset();
  ohneStrasse.strasse.reset();
  ohneOrt.ort.reset();
  const std::vector<Fall> faelle = {
      {"Name fehlt", ohneName, "1", {"Name"}},
      {"Straße fehlt", ohneStrasse, "1", {"Straße"}},
      {"Ort fehlt", ohneOrt, "1", {"Ort"}},
      {"km fehlt",
       anna(),
       std::nullopt,
       {"Kilometerangabe fehlt", "„St. Jakob/Süd“", "03.02.2024"}},
      {"km keine Zahl", anna(), "12 km", {"„12 km“", "keine Zahl", "„St. Jakob/Süd“"}},
      {"km mit Tausenderpunkt", anna(), "1.234,5", {"„1.234,5“", "„St. Jakob/Süd“"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Dienste dienste;
    dienste.jeGemeinde[1] = {dienst("A", "Messe", 1, lokal(2024, 2, 3), "2"),
                             dienst("A", "Messe", 1, lokal(2024, 2, 3), f.km)};
    const fs::path ziel = test::freshDir("abbruch") / "orvel_dienst.xlsx";
    try {
      XlsxSchreiber::schreiben(
          abrechnungErstellen(f.benutzer, {gemeinde(1, "St. Jakob/Süd")}, dienste.laden(), kJahr),
          ziel);
      ADD_FAILURE() << "kein Abbruch";
    } catch (const ExportFehler& fehler) {
      for (const std::string& teil : f.imText) {
        EXPECT_NE(std::string(fehler.what()).find(teil), std::string::npos) << fehler.what();
      }
    }
    EXPECT_FALSE(fs::exists(ziel));
  }
}

// 20,00 € until 14.03.2026, 22,50 € from 15.03., 25,00 € from 01.10.
const std::vector<daten::SatzAb> kVerlauf2026{{0, 20.0}, {20260315, 22.5}, {20261001, 25.0}};

AbrechnungsRahmen rahmen(std::vector<daten::SatzAb> saetze,
                         std::optional<std::int64_t> von = std::nullopt,
                         std::optional<std::int64_t> bis = std::nullopt) {
  return AbrechnungsRahmen{kJahr, std::move(saetze), von, bis};
}

TEST(Abrechnung, JederDienstZumSatzSeinesTages) {
  Dienste dienste;
  // Late on the 14th is still the old rate; what counts is the day the service begins.
  dienste.jeGemeinde[1] = {dienst("A", "Messe", 2, lokal(2026, 3, 1), ""),
                           dienst("A", "Messe", 2, lokal(2026, 10, 4), ""),
                           dienst("B", "Vesper", 1.5, lokal(2026, 3, 14, 23), ""),
                           dienst("V", "Vertretung", 0.75, lokal(2026, 3, 15, 0), "")};
  // The second statement on the same sheet starts in row 23 and has only the middle rate.
  dienste.jeGemeinde[2] = {dienst("A", "Messe", 3, lokal(2026, 6, 7), "")};
  const GeleseneMappe gelesen = schreibenUndLesen(abrechnungErstellen(
      anna(), {gemeinde(1, "Dom"), gemeinde(2, "DOM")}, dienste.laden(), rahmen(kVerlauf2026)));
  const GelesenesBlatt& blatt = gelesen.blatt("Dom");

  EXPECT_EQ(blatt.zelle("F5").wert, "Stundensatz:");
  EXPECT_EQ(blatt.zelle("G5").zahl(), 20);
  EXPECT_EQ(blatt.zelle("F7").wert, "ab 15.03.2026:");
  EXPECT_EQ(blatt.zelle("G7").zahl(), 22.5);
  EXPECT_EQ(blatt.zelle("F8").wert, "ab 01.10.2026:");
  EXPECT_EQ(blatt.zelle("G8").zahl(), 25);
  EXPECT_FALSE(blatt.hat("F9"));
  EXPECT_EQ(blatt.zelle("A8").wert, "Besondere Vereinbarungen:");
  const std::string euro = "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]";
  for (const char* name : {"F7", "F8"}) EXPECT_EQ(blatt.zelle(name).fuellung, "solid:FFC0C0C0");
  for (const char* name : {"G7", "G8"}) EXPECT_EQ(blatt.zelle(name).format, euro);

  struct Reihe {
    const char* zelle;
    const char* formel;
    double wert;
  };
  for (const Reihe& r : std::vector<Reihe>{{"F12", "=E12*$G$5", 40},
                                           {"F13", "=E13*$G$8", 50},
                                           {"F14", "=E14*$G$5", 30},
                                           {"F15", "=E15*$G$7", 16.875},
                                           {"F16", "=ROUND(SUM(F12:F15),2)", 136.88},
                                           {"F34", "=E34*$G$27", 67.5},
                                           {"F35", "=ROUND(SUM(F34:F34),2)", 67.5}}) {
    SCOPED_TRACE(r.zelle);
    EXPECT_EQ(blatt.zelle(r.zelle).wert, r.formel);
    EXPECT_DOUBLE_EQ(std::stod(blatt.zelle(r.zelle).ergebnis), r.wert);
  }
  EXPECT_EQ(blatt.zelle("F27").wert, "Stundensatz:");
  EXPECT_EQ(blatt.zelle("G27").zahl(), 22.5);
  EXPECT_FALSE(blatt.hat("F29"));
}

TEST(Abrechnung, JahrUndMonatNachDenDiensten) {
  struct Fall {
    const char* name;
    std::vector<std::int64_t> beginne;
    std::optional<std::int64_t> von, bis;
    std::string jahr, monat;
  };
  const std::vector<Fall> faelle{
      {"Dezember, im Januar exportiert",
       {lokal(2026, 12, 24)},
       lokal(2026, 12, 1, 0),
       lokal(2026, 12, 31, 0),
       "2026",
       "Dezember"},
      {"über den Jahreswechsel",
       {lokal(2025, 12, 31), lokal(2026, 1, 1)},
       lokal(2025, 12, 1, 0),
       lokal(2026, 1, 31, 0),
       "2025/2026",
       ""},
      {"Februar bis zum 28.",
       {lokal(2026, 2, 2)},
       lokal(2026, 2, 1, 0),
       lokal(2026, 2, 28, 0),
       "2026",
       "Februar"},
      {"kein ganzer Monat",
       {lokal(2026, 2, 2)},
       lokal(2026, 2, 1, 0),
       lokal(2026, 2, 27, 0),
       "2026",
       ""},
      {"ohne Dienste: Jahr des Endes",
       {},
       lokal(2027, 3, 1, 0),
       lokal(2027, 3, 31, 0),
       "2027",
       "März"},
      {"ohne Dienste und Zeitraum", {}, std::nullopt, std::nullopt, std::to_string(kJahr), ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Dienste dienste;
    for (std::int64_t beginn : f.beginne) {
      dienste.jeGemeinde[1].push_back(dienst("A", "Messe", 1, beginn, ""));
    }
    const GeleseneMappe gelesen = schreibenUndLesen(abrechnungErstellen(
        anna(), {gemeinde(1, "Dom")}, dienste.laden(), rahmen({}, f.von, f.bis)));
    const GelesenesBlatt& blatt = gelesen.blatt("Dom");
    EXPECT_EQ(blatt.zelle("G2").wert, f.jahr);
    EXPECT_EQ(blatt.hat("G3") ? blatt.zelle("G3").wert : "", f.monat);
  }
}

TEST(Abrechnung, MehrAlsFuenfSaetzeWerdenAbgelehnt) {
  std::vector<daten::SatzAb> verlauf{{0, 20.0}};
  Dienste dienste;
  for (int monat = 1; monat <= 6; ++monat) {
    verlauf.push_back({20260000 + monat * 100 + 1, 20.0 + monat});
    dienste.jeGemeinde[1].push_back(dienst("A", "Messe", 1, lokal(2026, monat, 2), ""));
  }
  try {
    abrechnungErstellen(anna(), {gemeinde(1, "Dom")}, dienste.laden(), rahmen(verlauf));
    ADD_FAILURE() << "kein Abbruch";
  } catch (const ExportFehler& fehler) {
    EXPECT_EQ(std::string(fehler.what()),
              "Export abgebrochen: Die Dienste für „Dom“ wurden zu 6 verschiedenen "
              "Stundensätzen geleistet; eine Abrechnung fasst höchstens 5. Bitte einen kürzeren "
              "Zeitraum exportieren.");
  }
  // Five are still one statement.
  dienste.jeGemeinde[1].pop_back();
  const GeleseneMappe gelesen = schreibenUndLesen(
      abrechnungErstellen(anna(), {gemeinde(1, "Dom")}, dienste.laden(), rahmen(verlauf)));
  EXPECT_EQ(gelesen.blatt("Dom").zelle("F10").wert, "ab 01.05.2026:");
  EXPECT_EQ(gelesen.blatt("Dom").zelle("G10").zahl(), 25);
}

// Printed: portrait A4, one page wide, the head row on every page; a page never begins with
// the sum row or the signature block, and a second statement on the sheet begins a page.
TEST(Abrechnung, DruckEinrichtung) {
  struct Fall {
    const char* name;
    std::vector<std::size_t> dienste;  // per statement on the sheet
    std::string umbrueche;
  };
  const std::vector<Fall> faelle{
      {"kurz", {3}, ""},
      // 46 rows on the first page: the entries from row 12 reach beyond it.
      {"zwei Seiten", {60}, "47"},
      // The sum would begin page two (row 47): the last entry goes with it.
      {"Summe allein", {35}, "46"},
      // The signature's last row would be the first of page two.
      {"Unterschrift allein", {29}, "40"},
      {"zwei Abrechnungen", {1, 2}, "20"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Dienste dienste;
    std::vector<daten::ExportGemeinde> gemeinden;
    for (std::size_t g = 0; g < f.dienste.size(); ++g) {
      const auto nr = static_cast<std::int64_t>(g + 1);
      gemeinden.push_back(gemeinde(nr, g == 0 ? "Dom" : "DOM"));
      for (std::size_t i = 0; i < f.dienste[g]; ++i) {
        dienste.jeGemeinde[nr].push_back(
            dienst("A", "Messe", 1, lokal(2024, 1, 1 + static_cast<int>(i)), ""));
      }
    }
    const GeleseneMappe gelesen =
        schreibenUndLesen(abrechnungErstellen(anna(), gemeinden, dienste.laden(), kJahr));
    const GelesenesBlatt& blatt = gelesen.blatt("Dom");
    EXPECT_EQ(blatt.papier, "9");
    EXPECT_EQ(blatt.ausrichtung, "portrait");
    EXPECT_EQ(blatt.seitenAnpassen, "1");
    EXPECT_EQ(blatt.seitenBreit, "1");
    EXPECT_EQ(blatt.seitenHoch, "0");
    EXPECT_EQ(blatt.wiederholt, "$11:$11");
    EXPECT_EQ(blatt.umbrueche, f.umbrueche);
  }
}

TEST(Abrechnung, BlattName) {
  const std::vector<std::pair<std::string, std::string>> faelle = {
      {"St. Jakob/Süd", "St. Jakob Süd"},
      {"Österreich", " sterreich"},
      {"Grüße, ihr Lieben!", "Grüße, ihr Lieben!"},
      {"Kirche (Nord) & Co.", "Kirche  Nord    Co."},
      {"Ärger’s Café", " rger s Caf "},
      {"'s Kirchlein'", " s Kirchlein "},
      {"Dom 🎵", "Dom  "},
      {"Ab\xFF"
       "c",
       "Ab c"},
      {"Evangelische Kirchengemeinde St. Martin Nord", "Evangelische Kirchengemeinde St"},
      {std::string(20, 'x') + "ääääääääääääää", std::string(20, 'x') + "äääääääääää"},
      {"", "Dienstgeber"},
      {"///", "Dienstgeber"},
      {"   ", "Dienstgeber"},
      {"History", "Dienstgeber"},
      {"HiStOrY/", "HiStOrY "},
  };
  for (const auto& [gemeinde, blatt] : faelle) {
    EXPECT_EQ(abrechnungsBlattName(gemeinde), blatt) << gemeinde;
    EXPECT_NO_THROW(Arbeitsmappe::blattNamePruefen(abrechnungsBlattName(gemeinde))) << gemeinde;
  }
}

}  // namespace
}  // namespace orvel
