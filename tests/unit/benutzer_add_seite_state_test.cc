#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "daten/benutzer_repository.h"
#include "db/connection.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "screens/benutzer/benutzer_add_seite_state.h"
#include "vars_und_consts.h"

using namespace orvel;
using F = BenutzerFeld;

namespace {

class BenutzerForm : public ::testing::Test {
 protected:
  void SetUp() override { test::frischeDatenbank(); }

  static void pflichtfelder(BenutzerAddSeiteState& s) {
    s.setText(F::name, "Kantor");
    s.setText(F::vorname, "Anna");
    s.setText(F::nachname, "Quarnbeck");
  }

  static db::Row gespeichert(std::int64_t id) {
    auto c = test::verbindung();
    return c.select("SELECT * FROM Benutzer WHERE benutzer_id = ?", {id}).at(0);
  }

  static std::int64_t einzigeId() {
    auto c = test::verbindung();
    return c.select("SELECT * FROM Benutzer").at(0).integer("benutzer_id");
  }

  test::FakeHost host;
};

TEST_F(BenutzerForm, AlleFelderHinUndZurueck) {
  {
    BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr());
    form.initState();
    pflichtfelder(form);
    form.setText(F::strasse, "Domplatz 1");
    form.setText(F::ort, "12345 Sandmark");
    form.setOrganist(true);
    form.waehlePruefung("B-Prüfung");
    form.setText(F::pruefungsjahr, "01.09.2015");
    form.setText(F::berufstart, "15.03.2010");
    form.setText(F::telefon, "0541 12345");
    form.setText(F::email, "anna@beispiel.de");
    form.setText(F::stundenSatz, "19,20");
    form.setText(F::stufe, "4");
    form.setText(F::bemerkung, "Zeile 1\nZeile 2");
    ASSERT_TRUE(form.speichern());
  }
  const std::int64_t id = einzigeId();
  const db::Row z = gespeichert(id);
  EXPECT_EQ(z.text("name"), "Kantor");
  EXPECT_EQ(z.text("vorname"), "Anna");
  EXPECT_EQ(z.text("nachname"), "Quarnbeck");
  EXPECT_EQ(z.text("strasse"), "Domplatz 1");
  EXPECT_EQ(z.text("ort"), "12345 Sandmark");
  // Only the organist box was ticked; the statement lists the choir leader first.
  EXPECT_EQ(z.integer("organist"), 1);
  EXPECT_EQ(z.integer("chorleiter"), 0);
  EXPECT_EQ(z.text("pruefung"), "B-Prüfung");
  EXPECT_EQ(z.integer("pruefungsjahr"), 20150901);
  EXPECT_EQ(z.integer("berufstart"), 20100315);
  EXPECT_EQ(z.text("telefon"), "0541 12345");
  EXPECT_EQ(z.text("email"), "anna@beispiel.de");
  EXPECT_DOUBLE_EQ(z.real("stundenSatz"), 19.2);
  EXPECT_EQ(z.integer("stufe"), 4);
  EXPECT_EQ(z.text("bemerkung"), "Zeile 1\nZeile 2");
  EXPECT_EQ(z.text("sonstiges"), "");
  EXPECT_EQ(z.integer("benutzer_default"), 0);

  {
    auto c = test::verbindung();
    c.execute("UPDATE Benutzer SET sonstiges = ?, chorleiter = 1", {std::string("Notiz")});
  }
  test::FakeHost bearbeitenHost;
  BenutzerAddSeiteState form(bearbeitenHost, bearbeitenHost.app.database(),
                             bearbeitenHost.app.uhr(), id);
  form.initState();
  EXPECT_EQ(form.text(F::name), "Kantor");
  EXPECT_EQ(form.text(F::strasse), "Domplatz 1");
  EXPECT_EQ(form.text(F::pruefungsjahr), "01.09.2015");
  EXPECT_EQ(form.text(F::berufstart), "15.03.2010");
  EXPECT_EQ(form.text(F::stundenSatz), "19,2");
  EXPECT_EQ(form.text(F::stufe), "4");
  EXPECT_EQ(form.text(F::bemerkung), "Zeile 1\nZeile 2");
  EXPECT_TRUE(form.organist());
  EXPECT_TRUE(form.chorleiter());
  EXPECT_EQ(form.pruefungAuswahl(), "B-Prüfung");

  form.setChorleiter(false);
  ASSERT_TRUE(form.speichern());
  const db::Row danach = gespeichert(id);
  // The note has no field and survives the edit.
  EXPECT_EQ(danach.text("sonstiges"), "Notiz");
  EXPECT_EQ(danach.integer("chorleiter"), 0);
  EXPECT_EQ(danach.integer("organist"), 1);
  EXPECT_DOUBLE_EQ(danach.real("stundenSatz"), 19.2);
}

TEST_F(BenutzerForm, LeereZahlenUndDatenWerdenNullLeereTexteBleibenText) {
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr());
  form.initState();
  pflichtfelder(form);
  ASSERT_TRUE(form.speichern());
  const db::Row z = gespeichert(einzigeId());
  for (const char* spalte : {"stufe", "stundenSatz", "pruefungsjahr", "berufstart"}) {
    EXPECT_TRUE(db::isNull(z.at(spalte))) << spalte;
  }
  for (const char* spalte : {"strasse", "ort", "telefon", "email", "bemerkung", "sonstiges"}) {
    EXPECT_EQ(z.optText(spalte), "") << spalte;
  }
  EXPECT_EQ(z.text("pruefung"), "ohne Prüfung");
}

TEST_F(BenutzerForm, NullSpaltenZeigenLeereFelderUndLeereKaesten) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    c.execute("INSERT INTO Benutzer (name) VALUES ('Nur Name')");
    id = c.lastInsertRowId();
  }
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), id);
  form.initState();
  EXPECT_EQ(form.text(F::name), "Nur Name");
  for (F feld : {F::vorname, F::strasse, F::pruefungsjahr, F::stundenSatz, F::stufe, F::email}) {
    EXPECT_EQ(form.text(feld), "") << static_cast<int>(feld);
  }
  EXPECT_FALSE(form.organist());
  EXPECT_FALSE(form.chorleiter());
  // No stored exam: nothing is chosen and the hint shows.
  EXPECT_EQ(form.pruefungAuswahl(), std::nullopt);
  EXPECT_TRUE(host.snacks.empty());
}

TEST_F(BenutzerForm, StundensatzMitKommaOderPunkt) {
  struct Fall {
    const char* getippt;
    const char* feldNachDemSpeichern;
    double gespeichert;
    const char* beimBearbeiten;
  };
  const Fall faelle[] = {
      {"19,20", "19.20", 19.2, "19,2"},
      {"19.20", "19.20", 19.2, "19,2"},
      {"20", "20", 20.0, "20,0"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.getippt);
    test::frischeDatenbank();
    test::FakeHost h;
    BenutzerAddSeiteState form(h, h.app.database(), h.app.uhr());
    form.initState();
    pflichtfelder(form);
    form.setText(F::stundenSatz, fall.getippt);
    ASSERT_TRUE(form.speichern());
    EXPECT_EQ(form.text(F::stundenSatz), fall.feldNachDemSpeichern);
    const std::int64_t id = einzigeId();
    EXPECT_DOUBLE_EQ(gespeichert(id).real("stundenSatz"), fall.gespeichert);

    BenutzerAddSeiteState bearbeiten(h, h.app.database(), h.app.uhr(), id);
    bearbeiten.initState();
    EXPECT_EQ(bearbeiten.text(F::stundenSatz), fall.beimBearbeiten);
  }
}

TEST_F(BenutzerForm, PruefungenDerFelder) {
  struct Fall {
    F feld;
    const char* text;
    std::optional<std::string> meldung;
  };
  const std::string datum = "Das Prüfungsdatum ist ungültig!";
  const std::string beruf = "Das Datum des Berufbeginns ist ungültig!";
  const Fall faelle[] = {
      {F::name, "", "Bitte einen Benutzernamen eingeben"},
      {F::name, "   ", std::nullopt},
      {F::vorname, "", "Bitte einen Vornamen eingeben"},
      {F::nachname, "", "Bitte einen Nachnamen eingeben"},
      {F::pruefungsjahr, "31.02.2020", datum},
      {F::pruefungsjahr, "29.02.2023", datum},
      {F::pruefungsjahr, "1.3.2015", datum},
      {F::pruefungsjahr, "29.02.2024", std::nullopt},
      {F::berufstart, "31.04.2024", beruf},
      {F::berufstart, "30.04.2024", std::nullopt},
      {F::email, "anna@beispiel", "Ungültige E-Mailadresse"},
      {F::email, "anna.q@beispiel.de", std::nullopt},
      {F::stundenSatz, "19,2,0", "Numerische Eingabe, z.B.: `19,20` bzw. `19.20`"},
      {F::stufe, "99999999999999999999", "Stufe muss numerisch sein, z.B.: 4"},
      {F::stufe, "12", std::nullopt},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.text));
    test::frischeDatenbank();
    test::FakeHost h;
    BenutzerAddSeiteState form(h, h.app.database(), h.app.uhr());
    form.initState();
    pflichtfelder(form);
    form.setText(fall.feld, fall.text);
    EXPECT_EQ(form.speichern(), !fall.meldung.has_value());
    EXPECT_EQ(form.fehler(fall.feld), fall.meldung);
    for (int i = 0; i < static_cast<int>(F::anzahl); ++i) {
      if (static_cast<F>(i) != fall.feld) {
        EXPECT_EQ(form.fehler(static_cast<F>(i)), std::nullopt);
      }
    }
    EXPECT_EQ(h.pops, fall.meldung ? 0 : 1);
    auto c = test::verbindung();
    EXPECT_EQ(test::zaehle(c, "Benutzer"), fall.meldung ? 0 : 1);
  }
}

TEST_F(BenutzerForm, OhneGespeichertePruefungFehltDieAuswahl) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    c.execute("INSERT INTO Benutzer (name) VALUES ('Ohne Prüfung')");
    id = c.lastInsertRowId();
  }
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), id);
  form.initState();
  EXPECT_EQ(form.pruefungAuswahl(), std::nullopt);
  pflichtfelder(form);
  EXPECT_FALSE(form.speichern());
  EXPECT_EQ(form.pruefungFehler(), "Art der Prüfung");

  form.waehlePruefung("kein Eintrag der Liste");
  EXPECT_EQ(form.pruefungAuswahl(), std::nullopt);
  form.waehlePruefung("A-Prüfung");
  EXPECT_TRUE(form.speichern());
  EXPECT_EQ(gespeichert(id).text("pruefung"), "A-Prüfung");
}

TEST_F(BenutzerForm, ZuruecksetzenNeuerBenutzerLeertUndWaehltDieVorauswahl) {
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr());
  form.initState();
  EXPECT_EQ(form.pruefungAuswahl(), "ohne Prüfung");
  form.setText(F::vorname, "Anna");
  form.setText(F::email, "kaputt");
  form.waehlePruefung("A-Prüfung");
  EXPECT_FALSE(form.speichern());
  ASSERT_TRUE(form.fehler(F::name).has_value());

  form.zuruecksetzen();
  EXPECT_EQ(form.text(F::vorname), "");
  EXPECT_EQ(form.text(F::email), "");
  EXPECT_EQ(form.pruefungAuswahl(), "ohne Prüfung");
  EXPECT_EQ(form.fehler(F::name), std::nullopt);
  EXPECT_EQ(form.fehler(F::email), std::nullopt);
  EXPECT_EQ(form.pruefungFehler(), std::nullopt);
}

TEST_F(BenutzerForm, ZuruecksetzenBearbeitenBringtDieGeladenenWerte) {
  std::int64_t id;
  {
    auto c = test::verbindung();
    id = test::fuegeBenutzerEin(c, "Kantor");
  }
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr(), id);
  form.initState();
  form.setText(F::name, "Neu");
  form.setText(F::ort, "Anderswo");
  form.waehlePruefung("A-Prüfung");
  form.zuruecksetzen();
  EXPECT_EQ(form.text(F::name), "Kantor");
  EXPECT_EQ(form.text(F::ort), "12345 Sandmark");
  EXPECT_EQ(form.pruefungAuswahl(), "C-Prüfung");
}

TEST_F(BenutzerForm, KastenUndUmgeschriebenerSatzMerkenDenResetStand) {
  BenutzerAddSeiteState form(host, host.app.database(), host.app.uhr());
  form.initState();
  form.setText(F::name, "Vor dem Haken");
  form.setOrganist(true);
  form.setText(F::name, "Nach dem Haken");
  form.zuruecksetzen();
  EXPECT_EQ(form.text(F::name), "Vor dem Haken");
  // The boxes are not part of the reset.
  EXPECT_TRUE(form.organist());

  form.setText(F::name, "");
  form.setText(F::stufe, "3");
  form.setText(F::stundenSatz, "19,20");
  EXPECT_FALSE(form.speichern());
  EXPECT_EQ(form.text(F::stundenSatz), "19.20");
  form.setText(F::stundenSatz, "5");
  form.setText(F::stufe, "");
  form.zuruecksetzen();
  EXPECT_EQ(form.text(F::stundenSatz), "19.20");
  EXPECT_EQ(form.text(F::stufe), "3");
  EXPECT_EQ(form.text(F::name), "");
  EXPECT_EQ(form.fehler(F::name), std::nullopt);
}

}  // namespace
