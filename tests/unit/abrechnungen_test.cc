// What was billed to whom: the record each export leaves, the question before a service is
// billed twice, the mark of a service changed after it went out, what is open, the reminder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/deleted_rows.h"
#include "daten/dienst_repository.h"
#include "daten/write_transaction.h"
#include "db/connection.h"
#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "gelesene_mappe.h"
#include "screens/abrechnungen_seite_state.h"
#include "screens/alle_dienste_list_state.h"
#include "screens/alle_dienste_seite_state.h"
#include "screens/dienst_edit_seite_state.h"
#include "screens/dienstgeber/dienstgeber_seite_state.h"
#include "screens/export/abrechnungs_buch.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "util/datum_zeit_eingabe.h"
#include "util/zeit.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using daten::Abrechnung;
using daten::AbrechnungsArt;
using daten::AbrechnungsStatus;

class AbrechnungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daten = test::ExportDaten::anlegen(host.app);
    {
      db::Connection db = test::verbindung();
      db.execute(
          "UPDATE Benutzer SET stundenSatz = 20, name = 'Clara Kantorin', strasse = "
          "'Domplatz 1', ort = '12345 Sandmark' WHERE benutzer_id = ?",
          {daten.clara});
      db.execute("UPDATE Dienste SET km = '5' WHERE km = ''");
    }
    host.app.uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
    ordner = test::freshDir("abrechnungen");
  }

  // Ticks the employers of that name and sets March 2024 as the period.
  template <class State>
  void waehle(State& state, const std::vector<std::string>& namen) {
    for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
      if (std::find(namen.begin(), namen.end(), state.gemeindeName(i)) != namen.end()) {
        state.setGemeindeChecked(i, true);
      }
    }
    state.setDatumVon(test::ms(2024, 3, 1, 0));
    state.setDatumBis(test::ms(2024, 3, 31, 0));
  }

  std::vector<Abrechnung> alle() { return daten::AbrechnungRepository(host.app.database()).alle(); }

  // Exports March at St. Marien (and St. Jakob) into `name`.
  void exportiere(const std::string& name, std::vector<std::string> gemeinden = {"St. Marien"}) {
    ExcelExportState state(host, host.app);
    waehle(state, gemeinden);
    host.saveAnswers.push_back((ordner / name).string());
    state.datenExportieren();
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::ExportDaten daten;
  test::FakeHost host;
  fs::path ordner;
};

// Each employer's statement in the workbook becomes a record of its own: the statement's sum,
// the file, the day, the period and every service it holds, as "erstellt".
TEST_F(AbrechnungenTest, ExportHinterlaesstJeDienstgeberEinenEintrag) {
  exportiere("maerz.xlsx", {"St. Marien", "St. Jakob"});
  ASSERT_TRUE(fs::exists(ordner / "maerz.xlsx"));
  const auto eintraege = alle();
  ASSERT_EQ(eintraege.size(), 2u);
  std::map<std::string, Abrechnung> jeGemeinde;
  for (const Abrechnung& a : eintraege) jeGemeinde[a.gemeindeName] = a;
  // 3 + 3 + 2.5 + 1.5 + 1 hours and 2 + 2 hours at 20 € each.
  EXPECT_EQ(jeGemeinde["St. Marien"].betrag, Geld::ausCent(22000));
  EXPECT_EQ(jeGemeinde["St. Jakob"].betrag, Geld::ausCent(8000));
  for (const auto& [name, a] : jeGemeinde) {
    SCOPED_TRACE(name);
    EXPECT_EQ(a.art, AbrechnungsArt::abrechnung);
    EXPECT_EQ(a.datei, (ordner / "maerz.xlsx").string());
    EXPECT_EQ(a.erstelltAm, toEpochMillis({2027, 1, 5}));
    EXPECT_EQ(a.von, test::ms(2024, 3, 1, 0));
    EXPECT_EQ(a.bis, tagesEnde(test::ms(2024, 3, 31, 0)));
    EXPECT_EQ(a.status, AbrechnungsStatus::erstellt);
    EXPECT_EQ(a.kmGeld, Geld());
    EXPECT_FALSE(a.geaendert);
  }
  EXPECT_EQ(jeGemeinde["St. Marien"].anzahlDienste, 5);
  EXPECT_EQ(jeGemeinde["St. Jakob"].anzahlDienste, 2);
}

// The record keeps the kilometre money the statement's formulas come to: St. Marien pays 0,30 €
// there and back for 12,5 + 5 + 12 + 5 + 5 km, St. Jakob 0,35 € one way for 8 + 8 km.
TEST_F(AbrechnungenTest, EintragHaeltDasKilometergeldDerAbrechnung) {
  {
    db::Connection db = test::verbindung();
    db.execute("UPDATE Gemeinde SET km_satz_cent = 30, hin_und_zurueck = 1 WHERE gemeinde_id = ?",
               {daten.marien});
    db.execute("UPDATE Gemeinde SET km_satz_cent = 35, hin_und_zurueck = 0 WHERE gemeinde_id = ?",
               {daten.jakob});
  }
  exportiere("km.xlsx", {"St. Marien", "St. Jakob"});
  std::map<std::string, Abrechnung> jeGemeinde;
  for (const Abrechnung& a : alle()) jeGemeinde[a.gemeindeName] = a;
  ASSERT_EQ(jeGemeinde.size(), 2u);
  EXPECT_EQ(jeGemeinde["St. Marien"].kmGeld, Geld::ausCent(2370));  // 79 km × 0,30 €
  EXPECT_EQ(jeGemeinde["St. Jakob"].kmGeld, Geld::ausCent(560));    // 16 km × 0,35 €
  // What is open is what the parish pays: the fee and the kilometre money.
  const auto offen = AbrechnungenSeiteState::offeneSummen(alle());
  ASSERT_EQ(offen.size(), 2u);
  EXPECT_EQ(offen[0].gemeinde, "St. Jakob");
  EXPECT_EQ(offen[0].betrag, Geld::ausCent(8000 + 560));
  EXPECT_EQ(offen[1].betrag, Geld::ausCent(22000 + 2370));
}

// The report form is recorded too, and never asks: it goes out with the statements.
TEST_F(AbrechnungenTest, MitteilungWirdVerbuchtOhneZuFragen) {
  exportiere("maerz.xlsx");
  PdfWendholmExportState pdf(host, host.app);
  waehle(pdf, {"St. Marien"});
  host.saveAnswers.push_back((ordner / "maerz.pdf").string());
  pdf.datenExportieren();
  EXPECT_TRUE(host.askButtons.empty());
  const auto eintraege = alle();
  ASSERT_EQ(eintraege.size(), 2u);
  EXPECT_EQ(eintraege[0].art, AbrechnungsArt::mitteilung);
  EXPECT_EQ(eintraege[0].anzahlDienste, 5);
  EXPECT_EQ(eintraege[0].datei, (ordner / "maerz.pdf").string());
}

// A file that was not written leaves no record; a record that cannot be written leaves the
// file and the message says it is missing.
TEST_F(AbrechnungenTest, OhneDateiKeinEintragOhneEintragBleibtDieDatei) {
  exportiere("fehlt/maerz.xlsx");
  EXPECT_TRUE(alle().empty());

  // A record that the database refuses.
  test::verbindung().execute(
      "CREATE TRIGGER voll BEFORE INSERT ON Abrechnungen BEGIN SELECT RAISE(ABORT, 'voll'); END");
  host.snacks.clear();
  exportiere("maerz.xlsx");
  EXPECT_TRUE(fs::exists(ordner / "maerz.xlsx"));
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_NE(host.snacks[0].find("gespeichert."), std::string::npos) << host.snacks[0];
  EXPECT_NE(host.snacks[0].find(AbrechnungsBuch::kVermerkFehlt), std::string::npos)
      << host.snacks[0];
}

TEST(AbrechnungsBuch, DoppeltTextZaehltDiensteUndAbrechnungen) {
  const std::int64_t jan5 = toEpochMillis({2027, 1, 5});
  const std::int64_t feb2 = toEpochMillis({2027, 2, 2});
  struct Fall {
    std::vector<daten::AbgerechneterDienst> treffer;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {{{7, 1, jan5, "St. Jakob/Süd"}},
       "1 Diensteinsatz ist bereits in der Abrechnung vom 5. Jan. 2027 an St. Jakob/Süd "
       "enthalten."},
      {{{7, 1, jan5, "St. Jakob/Süd"},
        {8, 1, jan5, "St. Jakob/Süd"},
        {9, 1, jan5, "St. Jakob/Süd"}},
       "3 der Diensteinsätze sind bereits in der Abrechnung vom 5. Jan. 2027 an St. Jakob/Süd "
       "enthalten."},
      {{{7, 1, jan5, "St. Jakob/Süd"},
        {8, 2, feb2, "St. Jakob/Süd"},
        {9, 2, feb2, "St. Jakob/Süd"}},
       "3 der Diensteinsätze sind bereits in 2 Abrechnungen enthalten."},
      // One service in two statements is one service.
      {{{7, 1, jan5, "St. Jakob/Süd"}, {7, 2, feb2, "St. Jakob/Süd"}},
       "1 Diensteinsatz ist bereits in 2 Abrechnungen enthalten."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(AbrechnungsBuch::doppeltText(f.treffer), f.text);
}

// A second export asks; "Nur neue Diensteinsätze" bills only what no statement holds yet,
// "Abbrechen" and a question with nothing new write nothing, a cancelled statement does not
// count.
TEST_F(AbrechnungenTest, ZweiterExportFragtUndNurNeueRechnetNichtsDoppelt) {
  exportiere("erste.xlsx");
  ASSERT_TRUE(host.askButtons.empty());
  // One more service in the month.
  db::Connection c = test::verbindung();
  test::fuegeDienstEin(c, daten.clara, daten.marien, daten.a, test::ms(2024, 3, 28, 10),
                       test::ms(2024, 3, 28, 11), "3");

  host.askAnswers.push_back(0);
  exportiere("zweite.xlsx");
  ASSERT_EQ(host.askButtons.size(), 1u);
  EXPECT_EQ(host.askButtons[0],
            (std::vector<std::string>{AbrechnungsBuch::kNurNeue, AbrechnungsBuch::kAlleErneut,
                                      AbrechnungsBuch::kAbbrechen}));
  EXPECT_EQ(host.dialogContents.back(),
            "5 der Diensteinsätze sind bereits in der Abrechnung vom 5. Jan. 2027 an St. Marien "
            "enthalten.");
  auto eintraege = alle();
  ASSERT_EQ(eintraege.size(), 2u);
  EXPECT_EQ(eintraege[0].datei, (ordner / "zweite.xlsx").string());
  EXPECT_EQ(eintraege[0].anzahlDienste, 1);
  EXPECT_EQ(eintraege[0].betrag, Geld::ausCent(6000));

  // Everything billed now: "Nur neue" has nothing to export.
  host.snacks.clear();
  host.askAnswers.push_back(0);
  exportiere("dritte.xlsx");
  EXPECT_EQ(host.snacks, std::vector<std::string>{AbrechnungsBuch::kNichtsNeues});
  EXPECT_FALSE(fs::exists(ordner / "dritte.xlsx"));
  EXPECT_EQ(host.dialogContents.back(),
            "6 der Diensteinsätze sind bereits in 2 Abrechnungen enthalten.");
  host.askAnswers.push_back(2);
  exportiere("vierte.xlsx");
  EXPECT_FALSE(fs::exists(ordner / "vierte.xlsx"));
  EXPECT_EQ(alle().size(), 2u);

  // Both cancelled: the services count as unbilled again, no question.
  daten::AbrechnungRepository repo(host.app.database());
  for (const Abrechnung& a : alle())
    repo.setzeStatus(a.abrechnungId, AbrechnungsStatus::storniert, 0);
  const std::size_t gefragt = host.askButtons.size();
  exportiere("neu.xlsx");
  EXPECT_EQ(host.askButtons.size(), gefragt);
  EXPECT_EQ(alle().front().anzahlDienste, 6);
}

// Asked about a few services or about more than the records hold, the answer is the same: each
// service as often as it was billed, in the order asked, its older statement first.
TEST_F(AbrechnungenTest, BereitsAbgerechnetJeDienstWieAufEinmal) {
  exportiere("beide.xlsx", {"St. Marien", "St. Jakob"});
  host.askAnswers.push_back(1);  // "Alle erneut": St. Marien's services are in two statements
  exportiere("marien.xlsx");
  daten::AbrechnungRepository repo(host.app.database());
  // Oldest first, as the records were written.
  std::vector<Abrechnung> eintraege = alle();
  std::sort(eintraege.begin(), eintraege.end(), [](const Abrechnung& a, const Abrechnung& b) {
    return a.abrechnungId < b.abrechnungId;
  });
  ASSERT_EQ(eintraege.size(), 3u);
  std::map<std::int64_t, std::vector<std::int64_t>> abrechnungenJeDienst;
  std::size_t gebucht = 0;
  for (const Abrechnung& a : eintraege) {
    for (std::int64_t id : repo.diensteDer(a.abrechnungId)) {
      abrechnungenJeDienst[id].push_back(a.abrechnungId);
      ++gebucht;
    }
  }
  ASSERT_EQ(gebucht, 12u);
  const std::vector<std::int64_t> marien = repo.diensteDer(eintraege[2].abrechnungId);
  std::vector<std::int64_t> allesGefragt(marien.rbegin(), marien.rend());
  for (const auto& [id, abrechnungen] : abrechnungenJeDienst) {
    if (abrechnungen.size() == 1) allesGefragt.push_back(id);
  }
  allesGefragt.push_back(allesGefragt.back());
  for (std::int64_t unbekannt = 999990; unbekannt < 999996; ++unbekannt) {
    allesGefragt.push_back(unbekannt);
  }
  struct Fall {
    const char* name;
    std::vector<std::int64_t> gefragt;
  };
  for (const Fall& fall : {Fall{"weniger als gebucht", {marien.front(), 999999}},
                           Fall{"mehr als gebucht", allesGefragt}}) {
    SCOPED_TRACE(fall.name);
    std::vector<std::pair<std::int64_t, std::int64_t>> erwartet;
    for (std::int64_t id : fall.gefragt) {
      for (std::int64_t a : abrechnungenJeDienst[id]) erwartet.emplace_back(id, a);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> bekommen;
    for (const daten::AbgerechneterDienst& d : repo.bereitsAbgerechnet(fall.gefragt)) {
      bekommen.emplace_back(d.diensteId, d.abrechnungId);
    }
    EXPECT_EQ(bekommen, erwartet);
  }
  EXPECT_GE(allesGefragt.size(), gebucht);
}

// Whatever writes a billed service — a form, a delete, its undo, a restore — marks the record
// when a value differs from the one billed; the same values written again do not.
TEST_F(AbrechnungenTest, GeaenderterOderGeloeschterDienstMarkiertDenEintrag) {
  daten::DienstRepository dienste(host.app.database());
  struct Fall {
    const char* name;
    std::function<void(const daten::Dienst&)> schreiben;
    bool markiert;
  };
  const std::vector<Fall> faelle = {
      {"gleiche Werte", [&](const daten::Dienst& d) { dienste.aendern(d); }, false},
      {"Bemerkung",
       [&](const daten::Dienst& d) {
         daten::Dienst neu = d;
         neu.bemerkung = "mit Chor";
         dienste.aendern(neu);
       },
       true},
      {"km",
       [&](const daten::Dienst& d) {
         daten::Dienst neu = d;
         neu.km = "99";
         dienste.aendern(neu);
       },
       true},
      {"gelöscht", [&](const daten::Dienst& d) { dienste.loeschen(d.diensteId); }, true},
      {"alles ersetzt",
       [&](const daten::Dienst& d) {
         daten::WriteTransaction t(host.app.database());
         t.connection().execute(
             "UPDATE Dienste SET datum_bis = datum_bis + 60000 WHERE "
             "dienste_id = ?",
             {d.diensteId});
         t.everythingReplaced();
         t.commit();
       },
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    exportiere(std::string(f.name) + ".xlsx");
    const Abrechnung neu = alle().front();
    ASSERT_FALSE(neu.geaendert);
    const std::vector<std::int64_t> ids =
        daten::AbrechnungRepository(host.app.database()).diensteDer(neu.abrechnungId);
    ASSERT_FALSE(ids.empty());
    f.schreiben(*dienste.dienstMitNr(ids.front()));
    const Abrechnung danach =
        *daten::AbrechnungRepository(host.app.database()).mitNr(neu.abrechnungId);
    EXPECT_EQ(danach.geaendert, f.markiert);
    // Cancel it, so that the next case's export asks nothing and bills afresh.
    daten::AbrechnungRepository(host.app.database())
        .setzeStatus(neu.abrechnungId, AbrechnungsStatus::storniert, 0);
  }
}

// A cancelled record is not marked any more.
TEST_F(AbrechnungenTest, StornierteBleibtUnmarkiert) {
  exportiere("maerz.xlsx");
  const Abrechnung a = alle().front();
  daten::AbrechnungRepository repo(host.app.database());
  repo.setzeStatus(a.abrechnungId, AbrechnungsStatus::storniert, toEpochMillis({2027, 1, 6}));
  daten::DienstRepository dienste(host.app.database());
  dienste.loeschen(repo.diensteDer(a.abrechnungId).front());
  EXPECT_FALSE(repo.mitNr(a.abrechnungId)->geaendert);
}

Abrechnung abrechnung(std::string gemeinde, std::int64_t cent, AbrechnungsStatus status,
                      AbrechnungsArt art = AbrechnungsArt::abrechnung) {
  Abrechnung a;
  a.gemeindeName = std::move(gemeinde);
  a.betrag = Geld::ausCent(cent);
  a.status = status;
  a.art = art;
  return a;
}

TEST(AbrechnungenSeite, OffenIstErstelltUndVersendetJeDienstgeber) {
  const std::vector<Abrechnung> alle = {
      abrechnung("St. Marien", 10000, AbrechnungsStatus::erstellt),
      abrechnung("St. Marien", 2550, AbrechnungsStatus::versendet),
      abrechnung("St. Marien", 99900, AbrechnungsStatus::bezahlt),
      abrechnung("Ärztehaus", 500, AbrechnungsStatus::versendet),
      abrechnung("Zionskirche", 700, AbrechnungsStatus::storniert),
      abrechnung("Zionskirche", 900, AbrechnungsStatus::erstellt, AbrechnungsArt::mitteilung),
  };
  const auto offen = AbrechnungenSeiteState::offeneSummen(alle);
  ASSERT_EQ(offen.size(), 2u);
  EXPECT_EQ(offen[0].gemeinde, "Ärztehaus");
  EXPECT_EQ(offen[0].betrag, Geld::ausCent(500));
  EXPECT_EQ(offen[1].gemeinde, "St. Marien");
  EXPECT_EQ(offen[1].betrag, Geld::ausCent(12550));
}

TEST(AbrechnungenSeite, ErinnerungNachAchtWochenBisBezahltOderAusgeschaltet) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  // Sent on 2 November 2026 (the clocks went back the week before).
  const std::int64_t versandt = toEpochMillis({2026, 11, 2});
  const std::int64_t achtWochen = toEpochMillis({2026, 12, 28});
  struct Fall {
    const char* name;
    AbrechnungsStatus status;
    AbrechnungsArt art;
    bool aus;
    std::int64_t heute;
    bool faellig;
  };
  const std::vector<Fall> faelle = {
      {"einen Tag davor", AbrechnungsStatus::versendet, AbrechnungsArt::abrechnung, false,
       toEpochMillis({2026, 12, 27}), false},
      {"am Tag", AbrechnungsStatus::versendet, AbrechnungsArt::abrechnung, false, achtWochen, true},
      {"später", AbrechnungsStatus::versendet, AbrechnungsArt::abrechnung, false,
       toEpochMillis({2027, 3, 1}), true},
      {"bezahlt", AbrechnungsStatus::bezahlt, AbrechnungsArt::abrechnung, false, achtWochen, false},
      {"storniert", AbrechnungsStatus::storniert, AbrechnungsArt::abrechnung, false, achtWochen,
       false},
      {"erstellt", AbrechnungsStatus::erstellt, AbrechnungsArt::abrechnung, false, achtWochen,
       false},
      {"ausgeschaltet", AbrechnungsStatus::versendet, AbrechnungsArt::abrechnung, true, achtWochen,
       false},
      {"Mitteilung", AbrechnungsStatus::versendet, AbrechnungsArt::mitteilung, false, achtWochen,
       false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Abrechnung a = abrechnung("St. Marien", 1000, f.status, f.art);
    a.statusAm = versandt;
    a.erinnerungAus = f.aus;
    EXPECT_EQ(AbrechnungenSeiteState::erinnerungFaellig(a, f.heute), f.faellig);
    EXPECT_EQ(AbrechnungenSeiteState::erinnerungText({a}, f.heute).has_value(), f.faellig);
  }
}

// The list shows each record with its state and day; marking it paid takes it out of what is
// open; an unreadable day changes nothing.
TEST_F(AbrechnungenTest, ListeZeigtStandUndOffeneSumme) {
  exportiere("maerz.xlsx", {"St. Marien", "St. Jakob"});
  AbrechnungenSeiteState state(host, host.app);
  ASSERT_EQ(state.zeilen().size(), 2u);
  ASSERT_EQ(state.offen().size(), 2u);
  std::size_t marien = state.zeilen()[0].gemeinde == "St. Marien" ? 0 : 1;
  EXPECT_EQ(state.zeilen()[marien].betrag, Geld::ausCent(22000).text());
  EXPECT_EQ(state.zeilen()[marien].status, "erstellt");
  EXPECT_EQ(state.zeilen()[marien].zeitraum, "1. März 2024 – 31. März 2024");

  state.setzeStatus(marien, AbrechnungsStatus::versendet, "4.1.2027");
  EXPECT_EQ(state.zeilen()[marien].status, "versendet am 4. Jan. 2027");
  state.setzeStatus(marien, AbrechnungsStatus::bezahlt, "kein Tag");
  EXPECT_EQ(state.zeilen()[marien].status, "versendet am 4. Jan. 2027");
  EXPECT_EQ(host.snacks.back(), DatumZeitEingabe::kKeinDatum);
  state.setzeStatus(marien, AbrechnungsStatus::bezahlt);
  EXPECT_EQ(state.zeilen()[marien].status, "bezahlt am 5. Jan. 2027");
  ASSERT_EQ(state.offen().size(), 1u);
  EXPECT_EQ(state.offen()[0].gemeinde, "St. Jakob");
  EXPECT_EQ(state.offen()[0].betrag, Geld::ausCent(8000));

  // A billed service changed: the paid record says so.
  daten::DienstRepository dienste(host.app.database());
  daten::Dienst d = *dienste.dienstMitNr(daten::AbrechnungRepository(host.app.database())
                                             .diensteDer(state.zeilen()[marien].abrechnungId)[0]);
  d.bemerkung = "anders";
  dienste.aendern(d);
  EXPECT_EQ(state.zeilen()[marien].geaendert, AbrechnungenSeiteState::kGeaendertNachVersand);
}

// "Per E-Mail senden…" hands the file with the employer's address to the mail program, then
// asks and sets "versendet"; without a mail program the folder opens and the address is named.
TEST_F(AbrechnungenTest, PerEmailSendenUndBestaetigen) {
  test::verbindung().execute(
      "UPDATE Gemeinde SET email = 'buero@marien.example' WHERE "
      "gemeinde_id = ?",
      {daten.marien});
  exportiere("maerz.xlsx");
  AbrechnungenSeiteState state(host, host.app);
  host.askAnswers.push_back(0);
  state.perEmail(0);
  ASSERT_EQ(host.emails.size(), 1u);
  EXPECT_EQ(host.emails[0].address, "buero@marien.example");
  EXPECT_EQ(host.emails[0].attachment, (ordner / "maerz.xlsx").string());
  EXPECT_NE(host.emails[0].body.find("Clara Kantorin"), std::string::npos);
  EXPECT_EQ(host.dialogTitles.back(), AbrechnungenSeiteState::kVersendetFrage);
  EXPECT_EQ(state.zeilen()[0].status, "versendet am 5. Jan. 2027");

  host.emailFailure = "kein E-Mail-Programm gefunden";
  state.perEmail(0);
  EXPECT_EQ(host.opened.back(), ordner.string());
  EXPECT_NE(host.snacks.back().find("buero@marien.example"), std::string::npos)
      << host.snacks.back();
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// The entry list marks a billed service on its card; deleting one and editing one say that
// its statement changes, and the edit marks the record.
TEST_F(AbrechnungenTest, EintragslisteUndBearbeitenNennenDieAbrechnung) {
  exportiere("maerz.xlsx");
  const Abrechnung a = alle().front();
  const std::int64_t billed =
      daten::AbrechnungRepository(host.app.database()).diensteDer(a.abrechnungId).front();
  AlleDiensteListState liste(host, host.app);
  std::optional<std::size_t> karte, andere;
  for (std::size_t i = 0; i < liste.shownCount(); ++i) {
    if (liste.dienstId(i) == billed) karte = i;
    if (liste.dienstId(i) != billed && !andere) andere = i;
  }
  ASSERT_TRUE(karte && andere);
  const std::string marke = "abgerechnet am 5. Jan. 2027";
  EXPECT_NE(liste.cardSubtitle(*karte).find(marke), std::string::npos)
      << liste.cardSubtitle(*karte);
  const std::string untertitel = liste.cardSubtitle(*karte);
  EXPECT_EQ(std::count(untertitel.begin(), untertitel.end(), '\n'), 2);
  const std::string aendert = "Die Abrechnung vom 5. Jan. 2027 an St. Marien ändert sich damit.";
  EXPECT_NE(liste.loeschenInhalt(*karte).find(aendert), std::string::npos);
  // Robert's service of the same day is in no statement of Clara's list.
  host.app.setAktuelleBenutzerNr(daten.robert);
  AlleDiensteListState robert(host, host.app);
  for (std::size_t i = 0; i < robert.shownCount(); ++i) {
    EXPECT_EQ(robert.cardSubtitle(i).find("abgerechnet"), std::string::npos);
  }
  host.app.setAktuelleBenutzerNr(daten.clara);

  DienstEditSeiteState bearbeiten(host, host.app, billed);
  bearbeiten.setBemerkungText("mit Posaunenchor");
  host.snacks.clear();
  bearbeiten.speichern();
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0], std::string(DienstEditSeiteState::kGeaendert) + ". " + aendert);
  EXPECT_TRUE(daten::AbrechnungRepository(host.app.database()).mitNr(a.abrechnungId)->geaendert);
}

// Deleting an employer that statements went to offers to keep it, also without services left.
TEST_F(AbrechnungenTest, DienstgeberMitAbrechnungenWirdZumBehaltenAngeboten) {
  exportiere("maerz.xlsx");
  daten::DienstRepository dienste(host.app.database());
  for (std::int64_t id :
       daten::AbrechnungRepository(host.app.database()).diensteDer(alle().front().abrechnungId)) {
    dienste.loeschen(id);
  }
  test::verbindung().execute("DELETE FROM Dienste WHERE gemeinde_id = ?", {daten.marien});
  DienstgeberSeiteState state(host, host.app.database());
  state.initState();
  std::optional<std::size_t> marien;
  for (std::size_t i = 0; i < state.anzahl(); ++i) {
    if (state.kartenTitel(i).find("St. Marien") != std::string::npos) marien = i;
  }
  ASSERT_TRUE(marien);
  host.askButtons.clear();
  state.loeschen(*marien);
  ASSERT_EQ(host.askButtons.size(), 1u);
  EXPECT_EQ(host.askButtons[0].front(), DienstgeberSeiteState::kBehalten);
  EXPECT_NE(host.dialogContents.back().find("ging 1 Abrechnung"), std::string::npos);
}

// The reminder shows once per start on the main screen, and only for what is due.
TEST_F(AbrechnungenTest, ErinnerungEinmalJeStart) {
  exportiere("maerz.xlsx");
  const Abrechnung a = alle().front();
  daten::AbrechnungRepository(host.app.database())
      .setzeStatus(a.abrechnungId, AbrechnungsStatus::versendet, toEpochMillis({2026, 11, 2}));
  host.snacks.clear();
  {
    AlleDiensteSeiteState haupt(host, host.app);
    haupt.erinnerungZeigen();
    ASSERT_EQ(host.snacks.size(), 1u);
    EXPECT_NE(host.snacks[0].find("seit über 8 Wochen nicht bezahlt"), std::string::npos);
    ASSERT_FALSE(host.actions.empty());
    host.actions.back().onActivate();
    EXPECT_EQ(host.pushed.back(), routen::kAbrechnungen);
  }
  AlleDiensteSeiteState wieder(host, host.app);
  wieder.erinnerungZeigen();
  EXPECT_EQ(host.snacks.size(), 1u);
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// The year overview: paid and open per employer, by the year the statement's period begins in.
TEST_F(AbrechnungenTest, JahresuebersichtZeigtBezahltUndOffen) {
  exportiere("maerz.xlsx", {"St. Marien", "St. Jakob"});
  std::int64_t marien = 0;
  for (const Abrechnung& a : alle()) {
    if (a.gemeindeName == "St. Marien") marien = a.abrechnungId;
  }
  daten::AbrechnungRepository(host.app.database())
      .setzeStatus(marien, AbrechnungsStatus::bezahlt, toEpochMillis({2027, 1, 5}));
  host.app.uhr().stelle(LocalDateTime{2024, 6, 1, 9, 0});
  JahresUebersichtState uebersicht(host, host.app);
  const auto& stand = uebersicht.abrechnungsStand();
  ASSERT_EQ(stand.size(), 2u);
  EXPECT_EQ(stand[0].gemeinde, "St. Jakob");
  EXPECT_EQ(stand[0].bezahlt, Geld());
  EXPECT_EQ(stand[0].offen, Geld::ausCent(8000));
  EXPECT_EQ(stand[1].gemeinde, "St. Marien");
  EXPECT_EQ(stand[1].bezahlt, Geld::ausCent(22000));
  EXPECT_EQ(stand[1].offen, Geld());

  // Another year holds none of them; marking one paid there follows at once.
  const std::vector<Abrechnung> liste = alle();
  EXPECT_TRUE(AbrechnungenSeiteState::standImJahr(liste, 2025).empty());
  EXPECT_EQ(AbrechnungenSeiteState::standImJahr(liste, std::nullopt).size(), 2u);
  for (const Abrechnung& a : liste) {
    daten::AbrechnungRepository(host.app.database())
        .setzeStatus(a.abrechnungId, AbrechnungsStatus::storniert, toEpochMillis({2027, 1, 5}));
  }
  EXPECT_TRUE(uebersicht.abrechnungsStand().empty());
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// "Nur neue Diensteinsätze" over two employers: the one whose services all went out gets no
// statement and no record.
TEST_F(AbrechnungenTest, NurNeueLaesstDienstgeberOhneNeueAus) {
  exportiere("marien.xlsx");
  host.askAnswers.push_back(0);
  exportiere("beide.xlsx", {"St. Marien", "St. Jakob"});
  const auto eintraege = alle();
  ASSERT_EQ(eintraege.size(), 2u);
  EXPECT_EQ(eintraege[0].gemeindeName, "St. Jakob");
  EXPECT_EQ(eintraege[0].anzahlDienste, 2);
  EXPECT_EQ(eintraege[1].gemeindeName, "St. Marien");
  EXPECT_EQ(eintraege[1].datei, (ordner / "marien.xlsx").string());
  EXPECT_EQ(test::GeleseneMappe::lesen(ordner / "beide.xlsx").blattNamen(),
            std::vector<std::string>{"St. Jakob"});
}

}  // namespace
}  // namespace orvel
