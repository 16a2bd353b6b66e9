#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

#include "datenbank_sperre.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/benutzer/benutzer_add_seite_state.h"
#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "screens/entgelttabelle/entgelt_tabelle_add_seite_state.h"
#include "vars_und_consts.h"

using namespace orvel;

namespace {

// One of the three forms, with what the shared tests need: how to fill it validly and which
// text names the record in the message after an update.
struct FormArt {
  const char* name;
  // The form for the record `id`, or the empty form without one.
  std::function<std::unique_ptr<StammdatenFormState>(test::FakeHost&, std::optional<std::int64_t>)>
      erzeugen;
  std::function<void(StammdatenFormState&)> fuelleGueltig;
  std::function<void(StammdatenFormState&, const std::string&)> setzeName;
  std::function<std::string(const StammdatenFormState&)> nameText;
  std::function<std::int64_t(db::Connection&, const std::string&)> einfuegen;
  const char* tabelle;
  const char* idSpalte;
  const char* nameSpalte;
  const char* speicherFehler;
  const char* ladeFehler;
  // Two names that the form accepts, the first for the stored record.
  const char* altName;
  const char* neuName;
};

std::ostream& operator<<(std::ostream& os, const FormArt& art) { return os << art.name; }

BenutzerAddSeiteState& alsBenutzer(StammdatenFormState& s) {
  return static_cast<BenutzerAddSeiteState&>(s);
}
DienstgeberAddSeiteState& alsDienstgeber(StammdatenFormState& s) {
  return static_cast<DienstgeberAddSeiteState&>(s);
}
EntgeltTabelleAddSeiteState& alsEntgelt(StammdatenFormState& s) {
  return static_cast<EntgeltTabelleAddSeiteState&>(s);
}

const FormArt kBenutzer{
    "Benutzer",
    [](test::FakeHost& h, std::optional<std::int64_t> id) {
      return std::make_unique<BenutzerAddSeiteState>(h, h.app.database(), h.app.uhr(), id);
    },
    [](StammdatenFormState& s) {
      auto& b = alsBenutzer(s);
      b.setText(BenutzerFeld::name, "Kantor");
      b.setText(BenutzerFeld::vorname, "Anna");
      b.setText(BenutzerFeld::nachname, "Quarnbeck");
      b.waehlePruefung("C-Prüfung");
    },
    [](StammdatenFormState& s, const std::string& n) {
      alsBenutzer(s).setText(BenutzerFeld::name, n);
    },
    [](const StammdatenFormState& s) {
      return static_cast<const BenutzerAddSeiteState&>(s).text(BenutzerFeld::name);
    },
    [](db::Connection& c, const std::string& n) { return test::fuegeBenutzerEin(c, n); },
    "Benutzer",
    "benutzer_id",
    "name",
    "Der Benutzer wurde nicht gespeichert. ",
    "Der Benutzer wurde nicht geladen. ",
    "Kantor",
    "Organistin"};

const FormArt kDienstgeber{
    "Dienstgeber",
    [](test::FakeHost& h, std::optional<std::int64_t> id) {
      return std::make_unique<DienstgeberAddSeiteState>(h, h.app.database(), id);
    },
    [](StammdatenFormState& s) { alsDienstgeber(s).setText(DienstgeberFeld::name, "St. Anna"); },
    [](StammdatenFormState& s, const std::string& n) {
      alsDienstgeber(s).setText(DienstgeberFeld::name, n);
    },
    [](const StammdatenFormState& s) {
      return static_cast<const DienstgeberAddSeiteState&>(s).text(DienstgeberFeld::name);
    },
    [](db::Connection& c, const std::string& n) { return test::fuegeGemeindeEin(c, n, "12"); },
    "Gemeinde",
    "gemeinde_id",
    "name",
    "Der Dienstgeber wurde nicht gespeichert. ",
    "Der Dienstgeber wurde nicht geladen. ",
    "St. Jakob",
    "St. Jakobus"};

const FormArt kEntgelt{
    "Entgelt",
    [](test::FakeHost& h, std::optional<std::int64_t> id) {
      return std::make_unique<EntgeltTabelleAddSeiteState>(h, h.app.database(), id);
    },
    [](StammdatenFormState& s) {
      auto& e = alsEntgelt(s);
      e.setGruppeText("B");
      e.setText(EntgeltFeld::artDesDienstes, "Trauung");
    },
    [](StammdatenFormState& s, const std::string& n) { alsEntgelt(s).setGruppeText(n); },
    [](const StammdatenFormState& s) {
      return static_cast<const EntgeltTabelleAddSeiteState&>(s).text(EntgeltFeld::gruppe);
    },
    [](db::Connection& c, const std::string& n) {
      return test::fuegeEntgeltEin(c, n, "Hauptgottesdienst", 2.0);
    },
    "EntgeltTabelle",
    "entgelt_id",
    "gruppe",
    "Der Vergütungssatz wurde nicht gespeichert. ",
    "Der Vergütungssatz wurde nicht geladen. ",
    "C",
    "D"};

class AlleFormen : public ::testing::TestWithParam<FormArt> {
 protected:
  void SetUp() override { test::frischeDatenbank(); }

  std::string gespeicherterName(std::int64_t id) {
    const FormArt& art = GetParam();
    auto c = test::verbindung();
    return c
        .select(std::string("SELECT * FROM ") + art.tabelle + " WHERE " + art.idSpalte + " = " +
                std::to_string(id))
        .at(0)
        .text(art.nameSpalte);
  }

  std::int64_t zeilen() {
    auto c = test::verbindung();
    return test::zaehle(c, GetParam().tabelle);
  }

  test::FakeHost host;
};

TEST_P(AlleFormen, HinzufuegenSpeichertOhneMeldungUndSchliesst) {
  const FormArt& art = GetParam();
  auto form = art.erzeugen(host, std::nullopt);
  form->initState();
  EXPECT_FALSE(form->editModus());
  EXPECT_STREQ(form->speichernText(), "Speichern");

  art.fuelleGueltig(*form);
  EXPECT_TRUE(form->speichern());
  EXPECT_EQ(host.pops, 1);
  EXPECT_TRUE(host.snacks.empty());
  EXPECT_EQ(zeilen(), 1);
}

TEST_P(AlleFormen, AktualisierenMeldetDenAltenNamen) {
  const FormArt& art = GetParam();
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, art.altName);
  }
  auto form = art.erzeugen(host, id);
  form->initState();
  EXPECT_TRUE(form->editModus());
  EXPECT_STREQ(form->speichernText(), "Aktualisieren");
  EXPECT_EQ(art.nameText(*form), art.altName);

  art.setzeName(*form, art.neuName);
  ASSERT_TRUE(form->speichern());
  EXPECT_EQ(host.snacks, std::vector<std::string>{std::string("Daten von ") + art.altName +
                                                  " wurden aktualisiert."});
  EXPECT_EQ(host.pops, 1);
  EXPECT_EQ(gespeicherterName(id), art.neuName);
  EXPECT_EQ(zeilen(), 1);
}

TEST_P(AlleFormen, FehlgeschlagenesSchreibenLaesstDieFormOffen) {
  const FormArt& art = GetParam();
  auto form = art.erzeugen(host, std::nullopt);
  form->initState();
  art.fuelleGueltig(*form);
  const std::string getippt = art.nameText(*form);
  {
    test::DatenbankSperre sperre;
    EXPECT_FALSE(form->speichern());
  }
  EXPECT_EQ(host.pops, 0);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0], art.speicherFehler + db::DbError(SQLITE_BUSY, "").germanReason());
  EXPECT_EQ(art.nameText(*form), getippt);
  EXPECT_EQ(zeilen(), 0);

  // Once the other writer is done, the same form saves what was typed.
  EXPECT_TRUE(form->speichern());
  EXPECT_EQ(host.pops, 1);
  EXPECT_EQ(zeilen(), 1);
}

TEST_P(AlleFormen, EinInzwischenGeloeschterDatensatzWirdNichtStillVerworfen) {
  const FormArt& art = GetParam();
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, art.altName);
  }
  auto form = art.erzeugen(host, id);
  form->initState();
  {
    auto c = test::verbindung();
    c.execute(std::string("DELETE FROM ") + art.tabelle);
  }
  EXPECT_FALSE(form->speichern());
  EXPECT_EQ(host.pops, 0);
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{art.speicherFehler +
                                     std::string("Der Datensatz ist nicht mehr vorhanden.")});
}

TEST_P(AlleFormen, UnbekannteNummerGibtBearbeitenMitLeerenFeldern) {
  const FormArt& art = GetParam();
  auto form = art.erzeugen(host, 4711);
  form->initState();
  EXPECT_TRUE(form->editModus());
  EXPECT_EQ(art.nameText(*form), "");
  EXPECT_TRUE(host.snacks.empty());
}

TEST_P(AlleFormen, FehlgeschlagenesLadenMeldetSichUndBleibtImBearbeitenModus) {
  const FormArt& art = GetParam();
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = art.einfuegen(c, art.altName);
  }
  auto form = art.erzeugen(host, id);
  {
    test::DatenbankSperre sperre;
    form->initState();
  }
  EXPECT_TRUE(form->editModus());
  EXPECT_EQ(art.nameText(*form), "");
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0], art.ladeFehler + db::DbError(SQLITE_BUSY, "").germanReason());
}

INSTANTIATE_TEST_SUITE_P(Stammdaten, AlleFormen,
                         ::testing::Values(kBenutzer, kDienstgeber, kEntgelt),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
