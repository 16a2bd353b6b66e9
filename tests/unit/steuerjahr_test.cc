// The tax year: the allowance by year, its allocation to employers, the rate history, the
// warning after a save, and the declaration and workbook read back by real readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "daten/benutzer_repository.h"
#include "daten/freibetrag_repository.h"
#include "daten/jahres_uebersicht_abfrage.h"
#include "daten/stundensatz_verlauf.h"
#include "db/connection.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "pdf_poppler.h"
#include "reports/freibetrag_erklaerung_pdf.h"
#include "reports/freibetrag_jahr.h"
#include "reports/steuerjahr_mappe.h"
#include "reports/verguetung.h"
#include "reports/xlsx_schreiber.h"
#include "screens/benutzer/benutzer_add_seite_state.h"
#include "screens/dienst_edit_seite_state.h"
#include "screens/einstellungen_seite_state.h"
#include "screens/export/excel_export_state.h"
#include "screens/freibetrag_hinweis.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "util/deutsche_zahlen.h"
#include "util/zeit.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde = 10) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

TEST(Freibetrag, BetragDesGesetzesAnDenJahresgrenzen) {
  // Each boundary of the law's amounts, from the first year in euros on.
  const std::map<int, std::int64_t> faelle{
      {2002, 184800}, {2006, 184800}, {2007, 210000}, {2012, 210000}, {2013, 240000},
      {2019, 240000}, {2020, 240000}, {2021, 300000}, {2025, 300000}, {2026, 330000}};
  for (const auto& [jahr, cent] : faelle) {
    ASSERT_TRUE(gesetzlicherFreibetrag(jahr)) << jahr;
    EXPECT_EQ(gesetzlicherFreibetrag(jahr)->cent(), cent) << jahr;
  }
  // Before 2002 the law named Deutsche Mark: no amount.
  EXPECT_FALSE(gesetzlicherFreibetrag(2001));
  EXPECT_FALSE(gesetzlicherFreibetrag(1990));
  // A year set on the settings page wins over the table; the others keep it.
  Einstellungen einstellungen;
  einstellungen.freibetraege[2027] = Geld::ausCent(360000);
  EXPECT_EQ(freibetragFuer(2027, einstellungen)->cent(), 360000);
  EXPECT_EQ(freibetragFuer(2026, einstellungen)->cent(), 330000);
}

UebersichtDienst dienst(int monat, std::int64_t gemeinde, double stunden, double satz = 100) {
  return {ms(2025, monat, 1), gemeinde, "G" + std::to_string(gemeinde), stunden, satz, "", {}};
}

TEST(Freibetrag, ErsterKommtZuerstUeberDreiDienstgeber) {
  struct Fall {
    const char* name;
    std::vector<UebersichtDienst> dienste;
    std::map<std::int64_t, std::int64_t> anteile;
    std::optional<int> monat;
  };
  const std::vector<Fall> faelle{
      // The March service takes the income exactly to 3.000 €; April's counts for nothing.
      {"genau erreicht",
       {dienst(1, 1, 10), dienst(2, 2, 10), dienst(3, 3, 10), dienst(4, 1, 5)},
       {{1, 100000}, {2, 100000}, {3, 100000}},
       3},
      // March crosses the allowance: its employer gets what the others leave.
      {"mitten im Dienst",
       {dienst(1, 1, 10), dienst(2, 2, 15), dienst(3, 3, 8), dienst(4, 2, 2)},
       {{1, 100000}, {2, 150000}, {3, 50000}},
       3},
      {"darunter", {dienst(1, 1, 10), dienst(5, 2, 5)}, {{1, 100000}, {2, 50000}}, std::nullopt},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Played up to mid-February, the rest planned.
    const FreibetragJahr jahr(2025, Geld::ausCent(300000), fall.dienste, ms(2025, 2, 15));
    ASSERT_LT(jahr.gespielt(), jahr.einnahmen());
    std::int64_t summe = 0, anteile = 0;
    for (const UebersichtDienst& d : fall.dienste) summe += gerundet(d.stunden * *d.satz, 2);
    EXPECT_EQ(jahr.einnahmen().cent(), summe);
    EXPECT_EQ(jahr.genutzt().cent(), std::min<std::int64_t>(summe, 300000));
    EXPECT_EQ(jahr.rest().cent(), 300000 - jahr.genutzt().cent());
    EXPECT_EQ((jahr.gespielt() + jahr.geplant()).cent(), summe);
    std::int64_t gespielt = 0;
    for (const UebersichtDienst& d : fall.dienste) {
      if (d.beginn < ms(2025, 2, 15)) gespielt += gerundet(d.stunden * *d.satz, 2);
    }
    EXPECT_EQ(jahr.gespielt().cent(), gespielt);
    ASSERT_EQ(jahr.dienstgeber().size(), fall.anteile.size());
    for (const auto& g : jahr.dienstgeber()) {
      EXPECT_EQ(jahr.anteil(g).cent(), fall.anteile.at(g.nr)) << g.name;
      anteile += jahr.anteil(g).cent();
    }
    EXPECT_EQ(anteile, jahr.genutzt().cent());
    EXPECT_EQ(jahr.ausgeschoepftImMonat(), fall.monat);
  }
}

TEST(Freibetrag, AufteilungUeberDemFreibetragWirdAbgelehnt) {
  const auto cent = Geld::ausCent;
  EXPECT_FALSE(
      FreibetragJahr::aufteilungFehler(2025, cent(300000), {{1, cent(200000)}, {2, cent(100000)}}));
  const auto fehler =
      FreibetragJahr::aufteilungFehler(2025, cent(300000), {{1, cent(200000)}, {2, cent(100001)}});
  ASSERT_TRUE(fehler);
  EXPECT_EQ(*fehler, "Die Anteile ergeben zusammen " + euroText(300001) +
                         " und damit mehr als der Übungsleiterfreibetrag 2025 von " +
                         euroText(300000) + ". Die Aufteilung wurde nicht übernommen.");
  EXPECT_TRUE(FreibetragJahr::aufteilungFehler(2025, cent(300000), {{1, cent(-1)}}));
}

TEST(Freibetrag, BetragDesJahresAufDerEinstellungsseite) {
  test::FakeHost host;
  // The page opens on this year, and offers every year from 2020 to two years ahead.
  for (const int jahr : {2031, 2024}) {
    host.app.uhr().stelle(LocalDateTime{jahr, 6, 1, 12, 0});
    EinstellungenSeiteState seite(host, host.app);
    EXPECT_EQ(seite.freibetragJahr(), jahr);
    const std::vector<int> jahre = seite.freibetragJahre();
    ASSERT_FALSE(jahre.empty());
    EXPECT_EQ(jahre.front(), 2020);
    EXPECT_EQ(jahre.back(), jahr + 2);
    EXPECT_EQ(jahre.size(), static_cast<std::size_t>(jahre.back() - 2020 + 1));
  }
  EinstellungenSeiteState seite(host, host.app);
  seite.waehleFreibetragJahr(2026);
  EXPECT_TRUE(seite.freibetragVomProgramm());
  EXPECT_EQ(seite.freibetragText(), "3.300,00");
  seite.setzeFreibetrag("3.500");
  EXPECT_EQ(freibetragFuer(2026, host.app.einstellungen().werte())->cent(), 350000);
  // Kept in the settings file, as every setting.
  host.app.einstellungen().laden();
  EXPECT_EQ(freibetragFuer(2026, host.app.einstellungen().werte())->cent(), 350000);
  EXPECT_EQ(freibetragFuer(2025, host.app.einstellungen().werte())->cent(), 300000);
  seite.setzeFreibetrag("viel");
  EXPECT_EQ(host.snacks.back(), "„viel“ ist kein Betrag. Der Freibetrag bleibt, wie er war.");
  EXPECT_EQ(seite.freibetragText(), "3.500,00");
  seite.setzeFreibetrag("");
  EXPECT_TRUE(seite.freibetragVomProgramm());
  EXPECT_EQ(freibetragFuer(2026, host.app.einstellungen().werte())->cent(), 330000);
}

// Clara, rate 20 € from always and 25 € from 1 July 2025 on, plays for three parishes.
class SteuerjahrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    daten::Benutzer b;
    b.name = "Clara";
    b.vorname = "Clara";
    b.nachname = "Muster";
    b.strasse = "Domplatz 1";
    b.ort = "12345 Orvel";
    b.stundenSatz = 20.0;
    b.pruefung = "C-Prüfung";
    clara = daten::BenutzerRepository(host.app.database()).einfuegen(b);
    db::Connection db = test::verbindung();
    marien = test::fuegeGemeindeEin(db, "St. Marien");
    jakob = test::fuegeGemeindeEin(db, "St. Jakob");
    petri = test::fuegeGemeindeEin(db, "St. Petri");
    zwei = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 2.0);
    host.app.setAktuelleBenutzerNr(clara);
    // The last minute of 2025: the year the overview opens on, with every service of it played.
    host.app.uhr().stelle(LocalDateTime{2025, 12, 31, 23, 59});
  }
  void TearDown() override { host.app.setAktuelleBenutzerNr(std::nullopt); }

  std::int64_t neu(std::int64_t gemeinde, std::int64_t von, std::int64_t entgelt = 0) {
    db::Connection db = test::verbindung();
    return test::fuegeDienstEin(db, clara, gemeinde, entgelt ? entgelt : zwei, von, von + 3600000,
                                "4");
  }

  void satzAendern(const std::string& satz, const std::string& ab) {
    BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), clara);
    form.initState();
    form.setText(BenutzerFeld::stundenSatz, satz);
    ASSERT_TRUE(form.satzGeaendert());
    form.setSatzAbText(ab);
    ASSERT_TRUE(form.speichern());
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::FakeHost host;
  std::int64_t clara = 0, marien = 0, jakob = 0, petri = 0, zwei = 0;
};

TEST_F(SteuerjahrTest, DienstVorAmUndNachDemTagDesNeuenSatzes) {
  neu(marien, ms(2025, 6, 30, 23));
  neu(marien, ms(2025, 7, 1, 0));
  neu(marien, ms(2025, 7, 2));
  satzAendern("25", "01.07.2025");

  std::vector<double> saetze;
  for (const auto& d : JahresUebersichtAbfrage(host.app.database()).dienste(clara, 2025)) {
    saetze.push_back(*d.satz);
  }
  EXPECT_EQ(saetze, (std::vector<double>{20, 25, 25}));
  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_EQ(uebersicht.zeilen().size(), 1u);
  // 2 hours at 20 € and 4 hours at 25 €.
  ASSERT_TRUE(uebersicht.zeilen()[0].betrag);
  EXPECT_EQ(uebersicht.zeilen()[0].betrag->cent(), 2 * 2000 + 4 * 2500);
  ASSERT_TRUE(uebersicht.freibetrag());
  EXPECT_EQ(uebersicht.freibetrag()->einnahmen().cent(), 14000);

  // The user's one rate cell holds the new rate; an unchanged rate asks nothing.
  EXPECT_EQ(daten::BenutzerRepository(host.app.database()).mitNr(clara)->stundenSatz, 25.0);
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), clara);
  form.initState();
  EXPECT_FALSE(form.satzGeaendert());
}

// Three parishes and a rate change on 1 July 2025, each service 3 hours: 60 € before, 75 €
// after. St. Marien 20 Sundays from 5 January (1.200 €); St. Jakob 10 Saturdays from 7 June,
// 4 before the change and 6 after (240 € + 450 € = 690 €); St. Petri 20 Wednesdays from
// 6 August (1.500 €). Together 3.390 €. In order of dates 1.965 € are reached on 9 August;
// St. Petri's 14th service after that, on 12 November, passes 3.000 €: St. Petri's part is
// what St. Marien and St. Jakob leave, 3.000 € − 1.890 € = 1.110 €.
TEST_F(SteuerjahrTest, DreiGemeindenMitSatzwechselWieVonHandGerechnet) {
  std::int64_t drei = 0;
  {
    db::Connection db = test::verbindung();
    drei = test::fuegeEntgeltEin(db, "H", "Hauptgottesdienst", 3.0);
  }
  constexpr std::int64_t kWoche = 7 * 86400000LL;
  for (int i = 0; i < 20; ++i) neu(marien, ms(2025, 1, 5) + i * kWoche, drei);
  for (int i = 0; i < 10; ++i) neu(jakob, ms(2025, 6, 7) + i * kWoche, drei);
  for (int i = 0; i < 20; ++i) neu(petri, ms(2025, 8, 6) + i * kWoche, drei);
  satzAendern("25", "01.07.2025");

  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_TRUE(uebersicht.freibetrag());
  const FreibetragJahr& jahr = *uebersicht.freibetrag();
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> jeGemeinde;
  for (const auto& g : jahr.dienstgeber()) {
    jeGemeinde[g.name] = {g.einnahmen.cent(), jahr.anteil(g).cent()};
  }
  EXPECT_EQ(jeGemeinde, (std::map<std::string, std::pair<std::int64_t, std::int64_t>>{
                            {"St. Marien", {120000, 120000}},
                            {"St. Jakob", {69000, 69000}},
                            {"St. Petri", {150000, 111000}}}));
  EXPECT_EQ(jahr.einnahmen().cent(), 339000);
  EXPECT_EQ(jahr.ausgeschoepftImMonat(), 11);
  EXPECT_EQ(uebersicht.genutztText(), "Freibetrag " + euroText(300000) + ": genutzt " +
                                          euroText(300000) + " (113 %), frei " + euroText(0));
  EXPECT_EQ(uebersicht.ausgeschoepftText(),
            "Mit den erfassten Diensten ist der Freibetrag im November 2025 ausgeschöpft.");
  const auto erklaerung = uebersicht.erklaerungDaten(petri);
  ASSERT_TRUE(erklaerung);
  EXPECT_EQ(erklaerung->andere, euroText(189000));
  EXPECT_EQ(erklaerung->hier, euroText(111000));
}

TEST_F(SteuerjahrTest, ExportseiteNenntDenWechselImZeitraum) {
  neu(marien, ms(2025, 6, 1));
  neu(marien, ms(2025, 8, 1));
  satzAendern("25", "01.07.2025");
  // Today's rate is 25 €: a period with a service at 20 € is named, also one that holds no
  // change itself.
  const std::string beide =
      "Die Dienste werden mit dem Stundensatz ihres Tages berechnet: " + euroText(2000) +
      " bis 30.06.2025, " + euroText(2500) + " ab 01.07.2025.";
  const std::string alt =
      "Die Dienste werden mit dem Stundensatz ihres Tages berechnet: " + euroText(2000) +
      " bis 30.06.2025.";
  struct Fall {
    std::optional<std::int64_t> von, bis;
    std::optional<std::string> hinweis;
  };
  for (const Fall& fall : {Fall{ms(2025, 1, 1, 0), ms(2025, 12, 31, 23), beide},
                           Fall{std::nullopt, std::nullopt, beide},
                           Fall{ms(2025, 7, 1, 0), std::nullopt, std::nullopt},
                           Fall{std::nullopt, ms(2025, 6, 30, 23), alt},
                           Fall{ms(2025, 6, 2, 0), ms(2025, 7, 31, 23), std::nullopt}}) {
    ExcelExportState seite(host, host.app);
    seite.setDatumVon(fall.von);
    seite.setDatumBis(fall.bis);
    EXPECT_EQ(seite.satzWechselHinweis(), fall.hinweis);
  }
}

// The overview of a year shows the allowance of that year; one before 2002 has none.
TEST_F(SteuerjahrTest, FreibetragDesJahresInDerUebersicht) {
  struct Fall {
    int jahr;
    std::optional<std::int64_t> cent;
  };
  for (const Fall& f : {Fall{2001, std::nullopt}, Fall{2005, 184800}, Fall{2010, 210000}}) {
    SCOPED_TRACE(f.jahr);
    neu(marien, ms(f.jahr, 6, 1));
    host.app.uhr().stelle(LocalDateTime{f.jahr, 12, 31, 12, 0});
    JahresUebersichtState uebersicht(host, host.app);
    ASSERT_EQ(uebersicht.zeitraumText(), "Jahr " + std::to_string(f.jahr));
    ASSERT_EQ(uebersicht.freibetrag().has_value(), f.cent.has_value());
    if (f.cent) {
      EXPECT_EQ(uebersicht.freibetrag()->freibetrag().cent(), *f.cent);
    }
  }
}

// Without a date typed, a new rate applies from today: the day of the context's clock.
TEST_F(SteuerjahrTest, NeuerSatzGiltOhneDatumAbHeute) {
  neu(marien, ms(2025, 6, 30, 23));
  neu(marien, ms(2025, 7, 1, 0));
  host.app.uhr().stelle(LocalDateTime{2025, 7, 1, 9, 0});
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), clara);
  form.initState();
  EXPECT_EQ(form.satzAbText(), "01.07.2025");
  form.setText(BenutzerFeld::stundenSatz, "25");
  ASSERT_TRUE(form.speichern());
  const auto verlauf = daten::StundenSatzVerlauf(host.app.database()).verlauf(clara);
  ASSERT_FALSE(verlauf.empty());
  EXPECT_EQ(verlauf.back().gueltigAb, 20250701);
  std::vector<double> saetze;
  for (const auto& d : JahresUebersichtAbfrage(host.app.database()).dienste(clara, 2025)) {
    saetze.push_back(*d.satz);
  }
  EXPECT_EQ(saetze, (std::vector<double>{20, 25}));
}

// Played is what began before the context's clock, planned the rest; the split moves with it.
TEST_F(SteuerjahrTest, GespieltUndGeplantNachDerUhrDesKontexts) {
  for (int monat = 1; monat <= 12; ++monat) neu(marien, ms(2025, monat, 1));  // 40 € each
  struct Fall {
    LocalDateTime heute;
    std::int64_t gespielt;
  };
  for (const Fall& fall : {Fall{{2025, 1, 1, 9, 59}, 0}, Fall{{2025, 1, 1, 10, 1}, 4000},
                           Fall{{2025, 6, 15, 12, 0}, 24000}, Fall{{2026, 1, 1, 0, 0}, 48000}}) {
    SCOPED_TRACE(fall.heute.month);
    host.app.uhr().stelle(fall.heute);
    JahresUebersichtState uebersicht(host, host.app);
    ASSERT_EQ(uebersicht.zeitraumText(), "Jahr 2025");
    ASSERT_TRUE(uebersicht.freibetrag());
    EXPECT_EQ(uebersicht.einnahmenText(), "Einnahmen 2025: " + euroText(48000) +
                                              " – davon gespielt " + euroText(fall.gespielt) +
                                              ", geplant " + euroText(48000 - fall.gespielt));
  }
}

TEST_F(SteuerjahrTest, DatumDesNeuenSatzesMussEinTagSein) {
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), clara);
  form.initState();
  form.setText(BenutzerFeld::stundenSatz, "25");
  form.setSatzAbText("31.02.2025");
  EXPECT_FALSE(form.speichern());
  EXPECT_EQ(form.satzAbFehler(), BenutzerAddSeiteState::kFehlerSatzAb);
  EXPECT_EQ(daten::StundenSatzVerlauf(host.app.database()).verlauf(clara).size(), 1u);
}

TEST_F(SteuerjahrTest, HinweisBeiNeunzigUndHundertProzentJeEinmal) {
  std::int64_t tag = ms(2025, 1, 1);
  // n services of 2 hours at 20 € (40 € each) saved at once; 3.000 € are 75 services.
  const auto speichern = [&](int n) {
    std::vector<std::int64_t> beginne;
    for (int i = 0; i < n; ++i, tag += 86400000LL) {
      neu(jakob, tag);
      beginne.push_back(tag);
    }
    return FreibetragHinweis(host.app).nachDemSpeichern(clara, beginne);
  };
  const auto text = [](const char* anfang, std::int64_t cent, int prozent) {
    return std::string(anfang) + euroText(cent) + " von " + euroText(300000) +
           " Übungsleiterfreibetrag 2025 erreicht (" + std::to_string(prozent) + " %).";
  };
  EXPECT_EQ(speichern(67), std::nullopt);  // 2.680 €, 89,3 %
  EXPECT_EQ(speichern(1), text("Mit diesem Dienst sind ", 272000, 91));
  EXPECT_EQ(speichern(1), std::nullopt);  // 90 % was said
  EXPECT_EQ(speichern(7), text("Mit diesen Diensten sind ", 304000, 101));
  EXPECT_EQ(speichern(1), std::nullopt);
  // Another year has thresholds of its own.
  tag = ms(2026, 1, 1);
  EXPECT_EQ(speichern(83), "Mit diesen Diensten sind " + euroText(332000) + " von " +
                               euroText(330000) + " Übungsleiterfreibetrag 2026 erreicht (101 %).");
}

// An edit can pass a threshold too: a service of the year before moved into this one.
TEST_F(SteuerjahrTest, HinweisAuchNachDemAendern) {
  for (int i = 0; i < 67; ++i) neu(jakob, ms(2025, 1, 1) + i * 86400000LL);  // 2.680 €
  const std::int64_t vorjahr = neu(marien, ms(2024, 12, 1));
  DienstEditSeiteState s(host, host.app, vorjahr);
  s.setDienstBeginn(ms(2025, 12, 1));
  s.setDienstEnde(ms(2025, 12, 1, 11));
  s.speichern();
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_EQ(host.snacks.back(), std::string(DienstEditSeiteState::kGeaendert) +
                                    ". Mit diesem Dienst sind " + euroText(272000) + " von " +
                                    euroText(300000) +
                                    " Übungsleiterfreibetrag 2025 erreicht (91 %).");
}

TEST_F(SteuerjahrTest, EigeneAufteilungNurBisZumFreibetrag) {
  for (int i = 0; i < 40; ++i) neu(i % 2 ? marien : jakob, ms(2025, 2, 1) + i * 86400000LL);
  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_TRUE(uebersicht.freibetrag());
  uebersicht.aufteilungUebernehmen({{marien, "2.000"}, {jakob, "1.000,01"}});
  ASSERT_FALSE(host.snacks.empty());
  EXPECT_EQ(host.snacks.back(),
            *FreibetragJahr::aufteilungFehler(
                2025, Geld::ausCent(300000),
                {{marien, Geld::ausCent(200000)}, {jakob, Geld::ausCent(100001)}}));
  EXPECT_TRUE(daten::FreibetragRepository(host.app.database()).aufteilung(clara, 2025).empty());

  uebersicht.aufteilungUebernehmen({{marien, "2.000,00 €"}, {jakob, "1.000"}});
  const auto gespeichert = daten::FreibetragRepository(host.app.database()).aufteilung(clara, 2025);
  EXPECT_EQ(gespeichert, (std::map<std::int64_t, Geld>{{marien, Geld::ausCent(200000)},
                                                       {jakob, Geld::ausCent(100000)}}));
  for (const auto& g : uebersicht.freibetrag()->dienstgeber()) {
    EXPECT_EQ(uebersicht.freibetrag()->anteil(g), gespeichert.at(g.nr));
  }
  EXPECT_EQ(uebersicht.aufteilungText(marien), "2.000,00");
  uebersicht.aufteilungZuruecksetzen();
  EXPECT_EQ(uebersicht.aufteilungText(marien), "");
}

TEST_F(SteuerjahrTest, ErklaerungAlsPdfMitPopplerGelesen) {
  for (int i = 0; i < 30; ++i) neu(marien, ms(2025, 1, 6) + i * 86400000LL);  // 1.200 €
  for (int i = 0; i < 30; ++i) neu(jakob, ms(2025, 3, 3) + i * 86400000LL);   // 1.200 €
  for (int i = 0; i < 30; ++i) neu(petri, ms(2025, 5, 5) + i * 86400000LL);   // 1.200 €
  JahresUebersichtState uebersicht(host, host.app);
  const auto daten = uebersicht.erklaerungDaten(petri);
  ASSERT_TRUE(daten);
  EXPECT_EQ(daten->erstellt, host.app.uhr().zeitpunkt());
  const fs::path pdf =
      test::schreibePdf(FreibetragErklaerungPdf::erstelleBytes(*daten), "erklaerung");
  const std::vector<std::string> seiten = test::pdfSeiten(pdf);
  ASSERT_EQ(seiten.size(), 1u);
  const std::string text = test::einfacheLeerzeichen(seiten[0]);
  // St. Petri comes last: the others use 2.400 €, it claims the 600 € left.
  for (const std::string& erwartet :
       {std::string("Erklärung zum Übungsleiterfreibetrag"), std::string("Kalenderjahr 2025"),
        std::string("Clara Muster"), std::string("Domplatz 1, 12345 Orvel"),
        std::string("St. Petri"), "Übungsleiterfreibetrag 2025 " + euroText(300000),
        "davon bei anderen Dienstgebern in Anspruch genommen " + euroText(240000),
        "bei diesem Dienstgeber in Anspruch genommen " + euroText(60000), std::string("Ort, Datum"),
        std::string("Unterschrift")}) {
    std::string ohneGeschuetzt = erwartet;
    for (std::size_t p; (p = ohneGeschuetzt.find("\u00a0")) != std::string::npos;) {
      ohneGeschuetzt.replace(p, 2, " ");
    }
    EXPECT_NE(text.find(ohneGeschuetzt), std::string::npos) << erwartet << "\n" << text;
  }
  EXPECT_EQ(uebersicht.erklaerungDateiName(petri), "freibetrag_2025_St_Petri.pdf");
}

// Rows of the year's workbook after LibreOffice recomputed it: column A's text to column F.
std::map<std::string, double> nachgerechnet(const fs::path& mappe, const fs::path& ordner) {
  const std::string befehl = std::string("/usr/bin/python3 '") + ORVEL_SOURCE_DIR +
                             "/tests/support/xlsx_spalte_nachrechnen.py' '" + mappe.string() +
                             "' '" + ordner.string() + "'";
  const std::string ausgabe = test::ausgabeVon(befehl);
  std::map<std::string, double> werte;
  std::istringstream zeilen(ausgabe);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    const std::size_t tab = zeile.find('\t');
    if (tab != std::string::npos) werte[zeile.substr(0, tab)] = std::stod(zeile.substr(tab + 1));
  }
  return werte;
}

TEST_F(SteuerjahrTest, JahresmappeVonLibreOfficeNachgerechnetGleichDerUebersicht) {
  if (!fs::exists("/usr/bin/soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert.";
  std::int64_t bruch = 0;
  {
    db::Connection db = test::verbindung();
    bruch = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.7);
  }
  // 2.400 € at St. Marien; St. Jakob's 0,7-hour services run across the change of rate on
  // 1 April; St. Petri's are all at the new rate: together more than the allowance.
  for (int i = 0; i < 60; ++i) neu(marien, ms(2025, 1, 6) + i * 86400000LL);
  for (int i = 0; i < 33; ++i) neu(jakob, ms(2025, 3, 3) + i * 86400000LL, bruch);
  satzAendern("23,45", "01.04.2025");
  for (int i = 0; i < 25; ++i) neu(petri, ms(2025, 4, 5) + i * 86400000LL, bruch);
  neu(jakob, ms(2025, 9, 1));
  JahresUebersichtState uebersicht(host, host.app);
  const auto mappe = uebersicht.jahresMappe();
  ASSERT_TRUE(mappe);
  const fs::path ordner = test::freshDir("steuerjahr_mappe");
  XlsxSchreiber::schreiben(*mappe, ordner / "steuerjahr.xlsx");
  const auto werte = nachgerechnet(ordner / "steuerjahr.xlsx", ordner);
  const FreibetragJahr& jahr = *uebersicht.freibetrag();
  ASSERT_GT(jahr.einnahmen(), jahr.freibetrag());
  const auto euro = [&](const std::string& zeile) {
    EXPECT_EQ(werte.count(zeile), 1u) << zeile;
    return werte.count(zeile) ? gerundet(werte.at(zeile), 2) : -1;
  };
  EXPECT_EQ(euro(SteuerjahrMappe::kEinnahmen), jahr.einnahmen().cent());
  EXPECT_EQ(euro(SteuerjahrMappe::kGenutzt), jahr.genutzt().cent());
  EXPECT_EQ(euro(SteuerjahrMappe::kFrei), jahr.rest().cent());
  for (const auto& zeile : uebersicht.zeilen()) {
    ASSERT_TRUE(zeile.betrag) << zeile.name;
    EXPECT_EQ(euro("Summe " + zeile.name), zeile.betrag->cent()) << zeile.name;
  }
  for (const auto& g : jahr.dienstgeber()) {
    EXPECT_EQ(euro("Anteil am Freibetrag: " + g.name), jahr.anteil(g).cent()) << g.name;
  }
}

TEST(SteuerjahrAlteDatei, OhneVerlaufGleicheBetraegeWieBisher) {
  test::FesteZeitzone zone("Europe/Berlin");
  test::frischeDatenbank();
  std::int64_t clara = 0;
  double stunden = 0;
  {
    // A file as the program before the rate history wrote it.
    db::Connection db = test::verbindung();
    db.executeScript(
        "DROP TABLE StundenSaetze; DROP TABLE FreibetragAufteilung; DROP TABLE FreibetragHinweise;"
        "DROP TABLE KalenderHerkunft; DROP TABLE KalenderRegel;"
        "DROP INDEX idx_dienste_benutzer_nr; PRAGMA user_version = 1;");
    clara = test::fuegeBenutzerEin(db, "Clara");
    db.execute("UPDATE Benutzer SET stundenSatz = 23.45 WHERE benutzer_id = ?", {clara});
    const auto marien = test::fuegeGemeindeEin(db, "St. Marien");
    const auto v = test::fuegeEntgeltEin(db, "V", "Vertretung", 0.7);
    const auto a = test::fuegeEntgeltEin(db, "A", "Hauptgottesdienst", 3.0);
    for (int i = 0; i < 9; ++i) {
      test::fuegeDienstEin(db, clara, marien, i % 3 ? v : a, ms(2024, 1 + i, 3),
                           ms(2024, 1 + i, 3, 11));
      stunden += i % 3 ? 0.7 : 3.0;
    }
  }
  test::FakeHost host;
  host.app.setAktuelleBenutzerNr(clara);
  host.app.uhr().stelle(LocalDateTime{2024, 12, 31, 23, 59});
  JahresUebersichtState uebersicht(host, host.app);
  ASSERT_EQ(uebersicht.zeilen().size(), 1u);
  EXPECT_EQ(uebersicht.zeilen()[0].betrag, Verguetung(23.45).fuerStunden(stunden));
  const auto verlauf = daten::StundenSatzVerlauf(host.app.database()).verlauf(clara);
  ASSERT_EQ(verlauf.size(), 1u);
  EXPECT_EQ(verlauf[0].gueltigAb, 0);
  EXPECT_EQ(verlauf[0].satz, 23.45);
  host.app.setAktuelleBenutzerNr(std::nullopt);
}

}  // namespace
}  // namespace orvel
