#include "screens/entgelttabelle/add_entgellt_list.h"

#include <gtest/gtest.h>

#include "db/db_error.h"
#include "fixture_db.h"
#include "test_kontext.h"

namespace orvel {
namespace {

TEST(AddEntgelltList, SchreibtDreissigZeilenInDerReihenfolgeDerListe) {
  auto app = test::frischerKontext();
  daten::EntgeltRepository repository(app->database());
  addEntgelltList(repository);
  auto c = app->database().open();

  const db::Rows rows = c.select(
      "SELECT entgelt_id, gruppe, artDesDienstes, stundenFaktor, typeof(stundenFaktor) AS typ, "
      "backgroundcolor, textcolor, entgeltDefault FROM EntgeltTabelle ORDER BY entgelt_id");
  ASSERT_EQ(rows.size(), 30u);
  struct Stichprobe {
    std::size_t zeile;
    const char* gruppe;
    const char* art;
    double faktor;
  };
  const Stichprobe proben[] = {
      {1, "A", "Hauptgottesdienst mit Abendmahl", 3.0},
      {2, "A", "Hauptgottesdienst mit Taufe", 3.0},
      {3, "A", "Hauptgottesdienst mit Taufe", 3.0},
      {4, "B", "Hauptgottesdienst ohne Abendmahl", 2.5},
      {12, "D", "Taufe mehr als 30 Min.", 1.75},
      {25, "I", "Instrumentalchorl. weniger als 60 Min.", 1.5},
      {26, "M", "MAV Arbeitszeit", 1.0},
      {27, "U", "Übezeit", 0.0},
      {30, "V", "Vokalchorleitung weniger als 60 Min.", 2.0},
  };
  for (const Stichprobe& p : proben) {
    const db::Row& row = rows[p.zeile - 1];
    EXPECT_EQ(row.text("gruppe"), p.gruppe) << p.zeile;
    EXPECT_EQ(row.text("artDesDienstes"), p.art) << p.zeile;
    EXPECT_DOUBLE_EQ(row.real("stundenFaktor"), p.faktor) << p.zeile;
  }
  int defaults = 0;
  for (const db::Row& row : rows) {
    // Every factor comes back as a real, the integer 1 of "MAV Arbeitszeit" included.
    EXPECT_EQ(row.text("typ"), "real") << row.text("artDesDienstes");
    EXPECT_EQ(row.integer("backgroundcolor"), 0);
    EXPECT_EQ(row.integer("textcolor"), 0);
    defaults += static_cast<int>(row.integer("entgeltDefault"));
  }
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(rows[3].integer("entgeltDefault"), 1);
}

TEST(AddEntgelltList, EinFehlschlagSchreibtKeineZeile) {
  auto app = test::frischerKontext();
  auto c = app->database().open();
  c.execute(
      "CREATE TRIGGER kein_uebezeit BEFORE INSERT ON EntgeltTabelle "
      "WHEN NEW.artDesDienstes = 'Übezeit' BEGIN SELECT RAISE(ABORT, 'nein'); END");
  daten::EntgeltRepository repository(app->database());
  EXPECT_THROW(addEntgelltList(repository), db::DbError);
  EXPECT_EQ(test::zaehle(c, "EntgeltTabelle"), 0);
}

}  // namespace
}  // namespace orvel
