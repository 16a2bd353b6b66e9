#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "db/connection.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "vars_und_consts.h"

using namespace orvel;
using F = DienstgeberFeld;

namespace {

class DienstgeberForm : public ::testing::Test {
 protected:
  void SetUp() override { test::frischeDatenbank(); }

  static db::Row gespeichert() {
    auto c = test::verbindung();
    return c.select("SELECT * FROM Gemeinde").at(0);
  }

  test::FakeHost host;
};

TEST_F(DienstgeberForm, AlleFelderHinUndZurueck) {
  struct Feld {
    F feld;
    const char* spalte;
    const char* text;
  };
  const Feld texte[] = {
      {F::name, "name", "St. Jakob"},
      {F::strasse, "strasse", "Kirchweg 2"},
      {F::ort, "ort", "54321 Hollweide"},
      {F::km, "km", "12,5"},
      {F::telefon, "telefon", "0541 1"},
      {F::mobilfunk, "mobilfunk", "0170 2"},
      {F::email, "email", "pfarramt@st-jakob.de"},
      {F::taetigals, "taetigals", "Organistin"},
      {F::vereinbarung, "vereinbarung", "Zwei Proben im Monat"},
      {F::bemerkung, "bemerkung", "Schlüssel im Pfarrhaus"},
      {F::sonstiges, "sonstiges", "Zeile 1\nZeile 2"},
  };
  {
    DienstgeberAddSeiteState form(host, host.app.database());
    form.initState();
    for (const Feld& f : texte) form.setText(f.feld, f.text);
    form.setText(F::taetigseit, "01.10.2019");
    ASSERT_TRUE(form.speichern());
  }
  const db::Row z = gespeichert();
  for (const Feld& f : texte) EXPECT_EQ(z.text(f.spalte), f.text) << f.spalte;
  EXPECT_EQ(z.integer("taetigseit"), 20191001);
  EXPECT_EQ(z.integer("gemeindedefault"), 0);

  DienstgeberAddSeiteState form(host, host.app.database(), z.integer("gemeinde_id"));
  form.initState();
  for (const Feld& f : texte) EXPECT_EQ(form.text(f.feld), f.text) << f.spalte;
  EXPECT_EQ(form.text(F::taetigseit), "01.10.2019");
}

TEST_F(DienstgeberForm, LeeresDatumWirdNullLeereTexteBleibenText) {
  DienstgeberAddSeiteState form(host, host.app.database());
  form.initState();
  form.setText(F::name, "St. Anna");
  form.setText(F::km, "12");
  ASSERT_TRUE(form.speichern());
  const db::Row z = gespeichert();
  EXPECT_TRUE(db::isNull(z.at("taetigseit")));
  // The distance stays the text typed, also when it looks like a number.
  EXPECT_EQ(z.text("km"), "12");
  for (const char* spalte : {"strasse", "ort", "telefon", "mobilfunk", "email", "taetigals",
                             "vereinbarung", "bemerkung", "sonstiges"}) {
    EXPECT_EQ(z.optText(spalte), "") << spalte;
  }
}

TEST_F(DienstgeberForm, PruefungenDerFelder) {
  struct Fall {
    F feld;
    const char* text;
    std::optional<std::string> meldung;
  };
  const std::string datum = "Das Datum des Tätigkeitbeginns ist ungültig!";
  const std::string kmKeineZahl = "Bitte die Kilometer als Zahl eingeben, z. B. 12 oder 7,5.";
  const std::string satzKeinBetrag = "Bitte das Kilometergeld in Euro je km eingeben, z. B. 0,30.";
  const Fall faelle[] = {
      {F::name, "", "Gemeindename ist erforderlich"},
      {F::name, "  ", std::nullopt},
      {F::email, "pfarramt@st-jakob", "Ungültige E-Mailadresse"},
      {F::email, "", std::nullopt},
      {F::taetigseit, "31.04.2024", datum},
      {F::taetigseit, "1.10.2019", datum},
      {F::taetigseit, "29.02.2024", std::nullopt},
      {F::km, "zwölf", kmKeineZahl},
      {F::km, "ca. 8", kmKeineZahl},
      {F::km, "12,5", std::nullopt},
      {F::km, "", std::nullopt},
      {F::kmSatz, "0,3x", satzKeinBetrag},
      {F::kmSatz, "0,305", satzKeinBetrag},
      {F::kmSatz, "-0,30", satzKeinBetrag},
      {F::kmSatz, ",", satzKeinBetrag},
      {F::kmSatz, "0,35 €", std::nullopt},
      {F::kmSatz, "  ", std::nullopt},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.text));
    test::frischeDatenbank();
    test::FakeHost h;
    DienstgeberAddSeiteState form(h, h.app.database());
    form.initState();
    form.setText(F::name, "St. Jakob");
    form.setText(fall.feld, fall.text);
    EXPECT_EQ(form.speichern(), !fall.meldung.has_value());
    EXPECT_EQ(form.fehler(fall.feld), fall.meldung);
    auto c = test::verbindung();
    EXPECT_EQ(test::zaehle(c, "Gemeinde"), fall.meldung ? 0 : 1);
  }
}

// "Kilometergeld (€ je km)" is stored in cents, empty as none; "Hin- und Rückfahrt erstatten"
// is on for a new parish. Both come back into the form and are changed by "Aktualisieren".
TEST_F(DienstgeberForm, KilometergeldUndRueckfahrtHinUndZurueck) {
  struct Fall {
    const char* satz;
    bool hinUndZurueck;
    std::optional<std::int64_t> cent;
    const char* geladen;
  };
  const Fall faelle[] = {
      {"0,30", true, 30, "0,30"},
      {"0.35", false, 35, "0,35"},
      {" 0,4 € ", true, 40, "0,40"},
      {"", false, std::nullopt, ""},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.satz);
    test::frischeDatenbank();
    test::FakeHost h;
    {
      DienstgeberAddSeiteState form(h, h.app.database());
      form.initState();
      EXPECT_TRUE(form.hinUndZurueck()) << "on for a new parish";
      form.setText(F::name, "St. Jakob");
      form.setText(F::kmSatz, fall.satz);
      form.setHinUndZurueck(fall.hinUndZurueck);
      ASSERT_TRUE(form.speichern());
    }
    const db::Row z = gespeichert();
    EXPECT_EQ(z.optInteger("km_satz_cent"), fall.cent);
    EXPECT_EQ(z.integer("hin_und_zurueck"), fall.hinUndZurueck ? 1 : 0);

    h.mounted = true;
    DienstgeberAddSeiteState form(h, h.app.database(), z.integer("gemeinde_id"));
    form.initState();
    EXPECT_EQ(form.text(F::kmSatz), fall.geladen);
    EXPECT_EQ(form.hinUndZurueck(), fall.hinUndZurueck);
    form.setText(F::kmSatz, "0,38");
    form.setHinUndZurueck(!fall.hinUndZurueck);
    ASSERT_TRUE(form.speichern());
    const db::Row neu = gespeichert();
    EXPECT_EQ(neu.optInteger("km_satz_cent"), 38);
    EXPECT_EQ(neu.integer("hin_und_zurueck"), fall.hinUndZurueck ? 0 : 1);
  }
}

TEST_F(DienstgeberForm, ZuruecksetzenStelltGeladeneWerteWiederHer) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = test::fuegeGemeindeEin(c, "St. Jakob", "12", "Schlüssel im Pfarrhaus");
  }
  DienstgeberAddSeiteState form(host, host.app.database(), id);
  form.initState();
  ASSERT_EQ(form.text(F::name), "St. Jakob");
  form.setText(F::name, "");
  form.setText(F::km, "40");
  form.setText(F::email, "kaputt");
  EXPECT_FALSE(form.speichern());
  ASSERT_TRUE(form.fehler(F::email).has_value());

  form.zuruecksetzen();
  for (int i = 0; i < static_cast<int>(F::anzahl); ++i) {
    EXPECT_EQ(form.fehler(static_cast<F>(i)), std::nullopt) << i;
  }
  EXPECT_EQ(form.text(F::name), "St. Jakob");
  EXPECT_EQ(form.text(F::km), "12");
  EXPECT_EQ(form.text(F::email), "");
  EXPECT_EQ(form.text(F::bemerkung), "Schlüssel im Pfarrhaus");
  EXPECT_TRUE(form.editModus());
  // Updating right after the reset keeps the record as it was.
  EXPECT_TRUE(form.speichern());
  auto c = test::verbindung();
  const auto zeile =
      c.select("SELECT * FROM Gemeinde WHERE gemeinde_id = " + std::to_string(id)).at(0);
  EXPECT_EQ(zeile.text("km"), "12");
  EXPECT_EQ(zeile.text("bemerkung"), "Schlüssel im Pfarrhaus");
}

}  // namespace

// "Kirchenjahr": a new parish starts with the settings page's choice, the stored choice comes
// back into the form, a change is written by "Aktualisieren" and taken back by "Zurücksetzen".
TEST_F(DienstgeberForm, KirchenjahrVorgabeSpeichernLadenUndZuruecksetzen) {
  using kirchenjahr::Tradition;
  struct Fall {
    std::optional<Tradition> vorgabe;  // none: the form's own default
    std::optional<Tradition> gewaehlt;
    const char* gespeichert;
  };
  const Fall faelle[] = {
      {std::nullopt, std::nullopt, "evangelisch"},
      {Tradition::katholisch, std::nullopt, "katholisch"},
      {Tradition::keines, std::nullopt, "keines"},
      {Tradition::katholisch, Tradition::evangelisch, "evangelisch"},
      {std::nullopt, Tradition::keines, "keines"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.gespeichert);
    test::frischeDatenbank();
    test::FakeHost h;
    auto form = f.vorgabe ? std::make_unique<DienstgeberAddSeiteState>(h, h.app.database(),
                                                                       std::nullopt, *f.vorgabe)
                          : std::make_unique<DienstgeberAddSeiteState>(h, h.app.database());
    form->initState();
    EXPECT_EQ(form->tradition(), f.vorgabe.value_or(Tradition::evangelisch));
    form->setText(F::name, "St. Anna");
    if (f.gewaehlt) form->waehleTradition(*f.gewaehlt);
    ASSERT_TRUE(form->speichern());
    EXPECT_EQ(gespeichert().text("kirchenjahr"), f.gespeichert);
  }

  // An edited parish shows its own choice, not the default for new ones.
  const std::int64_t id = gespeichert().integer("gemeinde_id");
  DienstgeberAddSeiteState form(host, host.app.database(), id, Tradition::evangelisch);
  form.initState();
  EXPECT_EQ(form.tradition(), Tradition::keines);
  form.waehleTradition(Tradition::katholisch);
  form.zuruecksetzen();
  EXPECT_EQ(form.tradition(), Tradition::keines);
  form.waehleTradition(Tradition::katholisch);
  ASSERT_TRUE(form.speichern());
  EXPECT_EQ(gespeichert().text("kirchenjahr"), "katholisch");
  // The other fields are written as they were.
  EXPECT_EQ(gespeichert().text("name"), "St. Anna");
}
