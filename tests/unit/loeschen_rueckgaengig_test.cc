// Undoing a delete: the rows come back exactly as they were stored (every column, its storage
// class, NULLs), all of them or none; and an undo that can no longer be done says why and
// leaves the database as it found it.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "daten/benutzer_repository.h"
#include "daten/deleted_rows.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde_repository.h"
#include "db/db_error.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "fremde_schreibsperre.h"
#include "gesperrte_datenbank.h"
#include "screens/alle_dienste_list_state.h"
#include "screens/dienstgeber/dienstgeber_seite_state.h"
#include "screens/loeschen_rueckgaengig.h"
#include "util/alive_guard.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

using daten::Table;

// Every row of every table, each value with its storage class, in id order.
using Abbild = std::map<std::string, std::vector<std::vector<std::string>>>;

Abbild abbild() {
  auto c = test::verbindung();
  Abbild a;
  for (const daten::TableInfo& info : daten::allTables()) {
    const char* tabelle = info.name;
    auto& zeilen = a[tabelle];
    for (const db::Row& row : c.select(std::string("SELECT * FROM ") + tabelle + " ORDER BY 1")) {
      std::vector<std::string> werte;
      for (std::size_t i = 0; i < row.size(); ++i) {
        const db::Value& v = row.at(i);
        std::string text = db::typeName(v);
        if (auto* n = std::get_if<std::int64_t>(&v)) text += ":" + std::to_string(*n);
        if (auto* d = std::get_if<double>(&v)) {
          char bits[64];  // every bit of the real, not a rounded text
          std::snprintf(bits, sizeof bits, "%a", *d);
          text += std::string(":") + bits;
        }
        if (auto* s = std::get_if<std::string>(&v)) text += ":" + *s;
        werte.push_back(row.columnNames()[i] + "=" + text);
      }
      zeilen.push_back(std::move(werte));
    }
  }
  return a;
}

class RueckgaengigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::frischeDatenbank();
    dienste.clear();
    auto c = test::verbindung();
    // Rows with NULLs, reals, integers and numbers typed as text, as the forms leave them.
    c.execute(
        "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort, chorleiter, organist, "
        "pruefung, stufe, stundensatz, pruefungsjahr, berufstart, telefon, email, bemerkung, "
        "sonstiges, benutzer_default) VALUES ('Kantorin', 'Eva', 'Brandt', NULL, '12345 Sandmark', "
        "1, 0, 'B-Prüfung', NULL, 23.75, 20010315, NULL, '', NULL, 'ä\"ß', '', 1)");
    kantorin = c.lastInsertRowId();
    organist = test::fuegeBenutzerEin(c, "Organist");
    c.execute(
        "INSERT INTO Gemeinde (name, strasse, ort, km, taetigseit, vereinbarung, bemerkung, "
        "sonstiges, gemeindedefault, km_satz_cent, hin_und_zurueck) VALUES ('St. Jakob', "
        "'Kirchweg 2', '', '12', 20200101, NULL, 'Orgel', '', 1, 35, 0)");
    jakob = c.lastInsertRowId();
    hollweide = test::fuegeGemeindeEin(c, "Hollweide", "7,5");
    c.execute(
        "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, backgroundcolor, "
        "textcolor, entgeltDefault) VALUES ('B', 'Hauptgottesdienst', 2, 0, NULL, 0)");
    messe = c.lastInsertRowId();
    taufe = test::fuegeEntgeltEin(c, "D", "Taufe", 1.5);
    dienste.push_back(test::fuegeDienstEin(c, kantorin, jakob, messe, 1000, 5000, "12", "Ostern"));
    dienste.push_back(test::fuegeDienstEin(c, kantorin, hollweide, taufe, 7000, 9000));
    dienste.push_back(test::fuegeDienstEin(c, organist, jakob, taufe, 2000, 3000, "3"));
    c.execute(
        "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
        "stundenGenau, km, bemerkung) VALUES (?, ?, ?, 8000, 9500, NULL, NULL, NULL)",
        {kantorin, jakob, messe});
    dienste.push_back(c.lastInsertRowId());
  }

  daten::Database& database() { return host.app.database(); }

  test::FakeHost host;

 public:
  std::int64_t kantorin = 0, organist = 0, jakob = 0, hollweide = 0, messe = 0, taufe = 0;

 protected:
  std::vector<std::int64_t> dienste;
};

TEST_F(RueckgaengigTest, JedesLoeschenKommtZeichenGenauZurueck) {
  struct Fall {
    const char* was;
    std::function<daten::DeletedRows()> loeschen;
    Table tabelle;
    std::size_t zeilen;
    std::size_t diensteMit;
  };
  const Fall faelle[] = {
      {"Dienst mit NULLs",
       [this] { return daten::DienstRepository(database()).loeschen(dienste[3]); }, Table::Dienste,
       1, 1},
      {"Benutzer",
       [this] { return daten::BenutzerRepository(database()).loeschenMitDiensten(kantorin); },
       Table::Benutzer, 1, 3},
      {"Dienstgeber",
       [this] { return daten::GemeindeRepository(database()).loeschenMitDiensten(jakob); },
       Table::Gemeinde, 1, 3},
      {"Vergütungssatz",
       [this] { return daten::EntgeltRepository(database()).loeschenMitDiensten(messe); },
       Table::EntgeltTabelle, 1, 2},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    SetUp();
    const Abbild vorher = abbild();
    const daten::DeletedRows geloescht = fall.loeschen();
    EXPECT_EQ(geloescht.count(fall.tabelle), fall.zeilen);
    EXPECT_EQ(geloescht.count(Table::Dienste), fall.diensteMit);
    ASSERT_NE(abbild(), vorher);

    std::vector<daten::Change> gehoert;
    auto abo =
        database().changes().subscribe([&](const daten::Change& c) { gehoert.push_back(c); });
    daten::restore(database(), geloescht);
    EXPECT_EQ(abbild(), vorher);
    // One announcement names every row that came back.
    ASSERT_EQ(gehoert.size(), 1u);
    EXPECT_EQ(gehoert[0].rows().size(),
              fall.zeilen + (fall.tabelle == Table::Dienste ? 0 : fall.diensteMit));
    EXPECT_EQ(gehoert[0].ids(fall.tabelle, daten::ChangeKind::insert).size(), fall.zeilen);
  }
}

// Another running instance stored a service meanwhile: it gets an id no deleted service ever
// had, so the undo brings everything back beside it. Should a row hold one of the ids all the
// same (written with its id, as a restore of a backup does), the undo is refused as a whole, the
// employer stays deleted and the new row stays as it is.
TEST_F(RueckgaengigTest, NeueNummerIstNieEineGeloeschteUndBelegteVerweigertAlles) {
  const daten::DeletedRows geloescht =
      daten::GemeindeRepository(database()).loeschenMitDiensten(jakob);
  {
    auto c = test::verbindung();
    const std::int64_t neu = test::fuegeDienstEin(c, organist, hollweide, taufe, 1, 2);
    for (std::int64_t alt : dienste) EXPECT_GT(neu, alt);
  }
  daten::restore(database(), geloescht);
  {
    auto c = test::verbindung();
    EXPECT_EQ(test::zaehle(c, "Dienste"), 5);
  }

  const daten::DeletedRows nochmal =
      daten::GemeindeRepository(database()).loeschenMitDiensten(jakob);
  test::verbindung().execute(
      "INSERT INTO Dienste (dienste_id, benutzer_id, gemeinde_id, entgelt_id, datum_von, "
      "datum_bis) VALUES (?, ?, ?, ?, 1, 2)",
      {dienste[2], organist, hollweide, taufe});
  const Abbild danach = abbild();
  EXPECT_THROW(daten::restore(database(), nochmal), daten::IdTakenError);
  EXPECT_EQ(abbild(), danach);
}

// Another program holds the write lock: the undo fails with "busy", nothing is written, and it
// works once the lock is gone.
TEST_F(RueckgaengigTest, GesperrteDatenbankAendertNichts) {
  const Abbild vorher = abbild();
  const daten::DeletedRows geloescht =
      daten::BenutzerRepository(database()).loeschenMitDiensten(kantorin);
  const Abbild danach = abbild();
  {
    test::FremdeSchreibsperre sperre(datenbank());
    try {
      daten::restore(database(), geloescht);
      ADD_FAILURE() << "restore ohne Fehler trotz Sperre";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.germanReason(), "Die Datenbank wird gerade von einem anderen Programm benutzt.");
    }
  }
  EXPECT_EQ(abbild(), danach);
  daten::restore(database(), geloescht);
  EXPECT_EQ(abbild(), vorher);
}

// A service whose user, employer or pay-rate item went meanwhile (in another list, or in another
// running instance) is not written back: it would be counted on the main screen but shown in no
// list, overview or export. The undo says why and leaves the database as it found it.
TEST_F(RueckgaengigTest, DienstOhneSeineBezugszeilenKommtNichtZurueck) {
  struct Fall {
    const char* tabelle;
    const char* spalte;
    std::int64_t RueckgaengigTest::*zeile;
    const char* grund;
  };
  const Fall faelle[] = {
      {"Benutzer", "benutzer_id", &RueckgaengigTest::kantorin,
       "Der Benutzer des Diensteinsatzes wurde inzwischen gelöscht."},
      {"Gemeinde", "gemeinde_id", &RueckgaengigTest::jakob,
       "Der Dienstgeber des Diensteinsatzes wurde inzwischen gelöscht."},
      {"EntgeltTabelle", "entgelt_id", &RueckgaengigTest::messe,
       "Die Vergütung des Diensteinsatzes wurde inzwischen gelöscht."},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.tabelle);
    SetUp();
    const daten::DeletedRows geloescht = daten::DienstRepository(database()).loeschen(dienste[0]);
    test::verbindung().execute(
        std::string("DELETE FROM ") + fall.tabelle + " WHERE " + fall.spalte + " = ?",
        {this->*fall.zeile});
    const Abbild danach = abbild();
    AliveGuard alive;
    host.snacks.clear();
    rueckgaengigAktion(host, database(), geloescht, "wieder da", alive).onActivate();
    EXPECT_EQ(
        host.snacks,
        std::vector<std::string>{
            std::string("Das Löschen lässt sich nicht mehr rückgängig machen. ") + fall.grund});
    EXPECT_EQ(abbild(), danach);
    EXPECT_THROW(daten::restore(database(), geloescht), daten::MissingReferenceError);
  }
}

// A list keeps one default row: when another employer took the mark meanwhile, the restored one
// comes back without it; otherwise with it.
TEST_F(RueckgaengigTest, VoreinstellungBleibtBeiDerNeuerenWahl) {
  daten::GemeindeRepository gemeinden(database());
  for (bool neuGewaehlt : {false, true}) {
    SCOPED_TRACE(neuGewaehlt);
    SetUp();
    const daten::DeletedRows geloescht = gemeinden.loeschenMitDiensten(jakob);
    if (neuGewaehlt) gemeinden.setzeDefault(hollweide, true);
    daten::restore(database(), geloescht);
    EXPECT_EQ(gemeinden.mitNr(jakob)->gemeindedefault, neuGewaehlt ? 0 : 1);
    EXPECT_EQ(gemeinden.mitNr(hollweide)->gemeindedefault, neuGewaehlt ? 1 : 0);
    EXPECT_EQ(gemeinden.mitNr(jakob)->vereinbarung, std::nullopt);
  }
}

// The entry list: the message offers "Rückgängig"; pressed, the row is back in its place and
// the search still narrows the list. Pressed while the database is locked, it says why.
TEST_F(RueckgaengigTest, DiensteListeBietetRueckgaengigAn) {
  test::FesteZeitzone zone{"Europe/Berlin"};
  host.app.setAktuelleBenutzerNr(kantorin);
  AlleDiensteListState s(host, host.app);
  std::vector<std::int64_t> reihe;
  for (std::size_t i = 0; i < s.shownCount(); ++i) reihe.push_back(s.dienstId(i));
  const Abbild vorher = abbild();

  s.setSuchText("jakob");
  ASSERT_EQ(s.shownCount(), 2u);
  const std::size_t stelle = s.dienstId(0) == dienste[0] ? 0 : 1;
  host.confirmAnswers.push_back(true);
  s.loeschen(stelle);
  const std::string text = "Diensteintrag „Hauptgottesdienst“ von der Kirchengemeinde St. Jakob";
  ASSERT_EQ(host.snacks, std::vector<std::string>{text + " wurde gelöscht."});
  ASSERT_EQ(host.actions.size(), 1u);
  EXPECT_EQ(host.actions[0].label, "Rückgängig");
  EXPECT_EQ(s.shownCount(), 1u);

  {
    test::GesperrteDatenbank sperre;
    host.actions[0].onActivate();
  }
  EXPECT_EQ(host.snacks.back(),
            "Das Löschen lässt sich nicht mehr rückgängig machen. Die Datenbank wird gerade von "
            "einem anderen Programm benutzt.");
  EXPECT_EQ(s.shownCount(), 1u);

  host.actions[0].onActivate();
  EXPECT_EQ(host.snacks.back(), text + " wurde wiederhergestellt.");
  EXPECT_EQ(abbild(), vorher);
  ASSERT_EQ(s.shownCount(), 2u);
  EXPECT_EQ(s.dienstId(stelle), dienste[0]);
  s.setSuchText("");
  std::vector<std::int64_t> wieder;
  for (std::size_t i = 0; i < s.shownCount(); ++i) wieder.push_back(s.dienstId(i));
  EXPECT_EQ(wieder, reihe);
}

// A master-data list now says what it deleted, with the services that went along, and offers
// to undo it; an id taken meanwhile is named as the reason, and nothing comes back.
TEST_F(RueckgaengigTest, DienstgeberListeBietetRueckgaengigAn) {
  DienstgeberSeiteState s(host, database());
  s.initState();
  ASSERT_EQ(s.id(0), jakob);
  const Abbild vorher = abbild();
  const std::string geloescht = "Der Dienstgeber „St. Jakob“ wurde mit 3 Diensteinsätzen gelöscht.";

  host.askAnswers.push_back(1);  // "Trotzdem löschen"
  s.loeschen(0);
  ASSERT_EQ(host.snacks, std::vector<std::string>{geloescht});
  ASSERT_EQ(host.actions.size(), 1u);
  EXPECT_EQ(host.actions[0].label, "Rückgängig");
  EXPECT_EQ(s.anzahl(), 1u);
  host.actions[0].onActivate();
  EXPECT_EQ(host.snacks.back(),
            "Der Dienstgeber „St. Jakob“ wurde mit 3 Diensteinsätzen wiederhergestellt.");
  EXPECT_EQ(abbild(), vorher);
  ASSERT_EQ(s.anzahl(), 2u);
  EXPECT_EQ(s.id(0), jakob);

  host.askAnswers.push_back(1);  // "Trotzdem löschen"
  s.loeschen(0);
  ASSERT_EQ(host.actions.size(), 2u);
  EXPECT_EQ(host.snacks.back(), geloescht);
  // A row written with one of the ids meanwhile (as a restore of a backup writes them).
  test::verbindung().execute(
      "INSERT INTO Dienste (dienste_id, benutzer_id, gemeinde_id, entgelt_id, datum_von, "
      "datum_bis) VALUES (?, ?, ?, ?, 1, 2)",
      {dienste[0], organist, hollweide, taufe});
  const Abbild danach = abbild();
  host.actions[1].onActivate();
  EXPECT_EQ(host.snacks.back(),
            "Das Löschen lässt sich nicht mehr rückgängig machen. Inzwischen wurde unter "
            "derselben Nummer ein neuer Eintrag gespeichert.");
  EXPECT_EQ(abbild(), danach);
}

}  // namespace
}  // namespace orvel
