/*
 * Drives the pay table form against a real test database: fill the fields, call speichern, then
 * compare the field texts, the errors and the stored row. A form built without an id adds a row,
 * one built with an id edits that row, and initState comes before any input in both cases. The
 * factor is the delicate field, because it is shown with a comma, rewritten with a point when
 * saving and stored as a number or NULL.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/connection.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/entgelttabelle/entgelt_tabelle_add_seite_state.h"
#include "vars_und_consts.h"

using namespace orvel;
using F = EntgeltFeld;

namespace {

class EntgeltForm : public ::testing::Test {
 protected:
  // Runs after the host member is constructed, so each test starts with its app already there and
  // the database fresh.
  void SetUp() override { test::frischeDatenbank(); }

  // Takes the first row without any ORDER BY, so it is meant for tests that leave exactly one row
  // in the table.
  static db::Row gespeichert() {
    auto c = test::verbindung();
    return c.select("SELECT * FROM EntgeltTabelle").at(0);
  }

  test::FakeHost host;
};

TEST_F(EntgeltForm, GruppeWirdGrossGeschrieben) {
  EntgeltTabelleAddSeiteState form(host, host.app.database());
  form.initState();
  EXPECT_EQ(form.setGruppeText("d"), "D");
  EXPECT_EQ(form.text(F::gruppe), "D");
  // The plain setter must capitalise the group as well, and not only for ASCII letters.
  form.setText(F::gruppe, "ü");
  EXPECT_EQ(form.text(F::gruppe), "Ü");
  form.setText(F::gruppe, "d");
  form.setText(F::artDesDienstes, "Orgelvesper");
  ASSERT_TRUE(form.speichern());
  EXPECT_EQ(gespeichert().text("gruppe"), "D");
}

TEST_F(EntgeltForm, StundenfaktorWirdVorDemSpeichernUmgewandelt) {
  // One case follows the factor through four stages: \"2,5\" is typed, the field reads \"2.5\"
  // after saving, 2.5 is stored, and a form opened for editing shows \"2,5\" again. An empty field
  // takes the default 1.5.
  struct Fall {
    const char* getippt;
    const char* feldDanach;
    std::optional<double> gespeichert;
    const char* beimBearbeiten;
  };
  const Fall faelle[] = {
      {"", "1.5", 1.5, "1,5"},
      {"2,5", "2.5", 2.5, "2,5"},
      {"1,##", "1.00", 1.0, "1,0"},
      {"3", "3", 3.0, "3,0"},
      // A lone separator is no number: stored as NULL, shown empty again.
      {",", ".", std::nullopt, ""},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.getippt);
    // Every case saves a row, so the table is emptied first; otherwise gespeichert could return
    // the row of an earlier case.
    test::frischeDatenbank();
    test::FakeHost h;
    EntgeltTabelleAddSeiteState form(h, h.app.database());
    form.initState();
    form.setGruppeText("B");
    form.setText(F::artDesDienstes, "Trauung");
    form.setText(F::stundenFaktor, fall.getippt);
    ASSERT_TRUE(form.speichern());
    EXPECT_EQ(form.text(F::stundenFaktor), fall.feldDanach);
    const db::Row z = gespeichert();
    EXPECT_EQ(z.optReal("stundenFaktor"), fall.gespeichert);
    EXPECT_EQ(z.integer("entgeltDefault"), 0);
    EXPECT_TRUE(db::isNull(z.at("backgroundcolor")));

    // A second form loads the row by its id, so its texts come from the database and not from what
    // was typed.
    EntgeltTabelleAddSeiteState bearbeiten(h, h.app.database(), z.integer("entgelt_id"));
    bearbeiten.initState();
    EXPECT_EQ(bearbeiten.text(F::stundenFaktor), fall.beimBearbeiten);
    EXPECT_EQ(bearbeiten.text(F::gruppe), "B");
    EXPECT_EQ(bearbeiten.text(F::artDesDienstes), "Trauung");
  }
}

TEST_F(EntgeltForm, PflichtfelderUndSchonUmgewandelterFaktor) {
  struct Fall {
    const char* gruppe;
    const char* art;
    std::optional<std::string> gruppeFehler;
    std::optional<std::string> artFehler;
  };
  // Each case leaves out one required field and expects an error there and none at the other.
  const Fall faelle[] = {
      {"", "Trauung", "Gruppenbezeichnung eingeben, z.B.: A", std::nullopt},
      {"B", "", std::nullopt, "Beschreibung z.B.: Gottesdienst mit Taufe"},
  };
  for (const Fall& fall : faelle) {
    test::FakeHost h;
    EntgeltTabelleAddSeiteState form(h, h.app.database());
    form.initState();
    form.setGruppeText(fall.gruppe);
    form.setText(F::artDesDienstes, fall.art);
    form.setText(F::stundenFaktor, "2,5");
    EXPECT_FALSE(form.speichern());
    EXPECT_EQ(form.fehler(F::gruppe), fall.gruppeFehler);
    EXPECT_EQ(form.fehler(F::artDesDienstes), fall.artFehler);
    EXPECT_EQ(form.fehler(F::stundenFaktor), std::nullopt);
    // The refused save has already rewritten \"2,5\" to \"2.5\", so a later attempt starts from
    // the converted text. No pop means the form stays open.
    EXPECT_EQ(form.text(F::stundenFaktor), "2.5");
    EXPECT_EQ(h.pops, 0);
  }
  // Both cases ran on the same database, so a single count shows that neither refused save stored
  // anything.
  auto c = test::verbindung();
  EXPECT_EQ(test::zaehle(c, "EntgeltTabelle"), 0);
}

TEST_F(EntgeltForm, BearbeitenBehaeltDieDefaultMarke) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    // The last argument sets entgeltDefault to 1. The form is never given that value here, so an
    // update that wrote a fixed 0 would show below.
    id = test::fuegeEntgeltEin(c, "C", "Messe", 1.5, 1);
  }
  EntgeltTabelleAddSeiteState form(host, host.app.database(), id);
  form.initState();
  form.setText(F::artDesDienstes, "Hochamt");
  ASSERT_TRUE(form.speichern());
  const db::Row z = gespeichert();
  EXPECT_EQ(z.text("artDesDienstes"), "Hochamt");
  EXPECT_EQ(z.integer("entgeltDefault"), 1);
}

TEST_F(EntgeltForm, ZuruecksetzenStelltGeladeneWerteWiederHer) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    // 2.25 differs from the default 1.5, so a reset that lost the loaded factor cannot pass
    // unnoticed.
    id = test::fuegeEntgeltEin(c, "C", "Messe", 2.25);
  }
  EntgeltTabelleAddSeiteState form(host, host.app.database(), id);
  form.initState();
  ASSERT_EQ(form.text(F::stundenFaktor), "2,25");
  // The empty group makes the save fail, which leaves errors and possibly converted texts behind
  // for the reset to undo.
  form.setGruppeText("");
  form.setText(F::stundenFaktor, "");
  EXPECT_FALSE(form.speichern());
  form.zuruecksetzen();
  EXPECT_EQ(form.text(F::gruppe), "C");
  EXPECT_EQ(form.text(F::artDesDienstes), "Messe");
  EXPECT_EQ(form.text(F::stundenFaktor), "2,25");
  for (F feld : {F::gruppe, F::artDesDienstes, F::stundenFaktor}) {
    EXPECT_EQ(form.fehler(feld), std::nullopt);
  }
  // The factor is not silently set back to the default by the next update.
  EXPECT_TRUE(form.speichern());
  auto c = test::verbindung();
  EXPECT_DOUBLE_EQ(c.select("SELECT * FROM EntgeltTabelle WHERE entgelt_id = " + std::to_string(id))
                       .at(0)
                       .real("stundenFaktor"),
                   2.25);
}

TEST_F(EntgeltForm, ZuruecksetzenLeertImHinzufuegenModus) {
  EntgeltTabelleAddSeiteState form(host, host.app.database());
  form.initState();
  form.setGruppeText("d");
  form.setText(F::artDesDienstes, "Trauung");
  form.setText(F::stundenFaktor, "2,5");
  // With no loaded row the reset goes back to empty fields; the factor stays empty too and does
  // not show 1.5.
  form.zuruecksetzen();
  for (F feld : {F::gruppe, F::artDesDienstes, F::stundenFaktor}) EXPECT_EQ(form.text(feld), "");
  EXPECT_FALSE(form.editModus());
}

}  // namespace
