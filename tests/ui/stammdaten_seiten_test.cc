#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture_db.h"
#include "reports/kilometergeld.h"
#include "screens/benutzer/benutzer_add_seite_state.h"
#include "screens/dienstgeber/dienstgeber_add_seite_state.h"
#include "screens/dienstgeber/dienstgeber_seite_state.h"
#include "snack_bar.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

// The master-data lists and forms, driven as a person drives them: from the main screen's
// left drawer, with clicks and real key events, and checked in the database afterwards.
class StammdatenSeitenTest : public UiTest {
 protected:
  void oeffneAusDrawer(const std::string& eintrag, const std::string& titel) {
    klicke("Navigationsmenü öffnen");
    klicke(eintrag);
    ASSERT_TRUE(warteBis([&] { return sichtbar(titel); })) << sichtbareTexte();
  }

  void oeffne(const std::string& knopf, const std::string& titel) {
    klicke(knopf);
    ASSERT_TRUE(warteBis([&] { return sichtbar(titel); })) << sichtbareTexte();
  }

  Gtk::Entry& eingabe(const std::string& label) {
    auto* entry = findeTyp<Gtk::Entry>(label);
    EXPECT_NE(entry, nullptr) << "kein Eingabefeld " << label << "\n" << sichtbareTexte();
    if (!entry) throw std::runtime_error("kein Eingabefeld " + label);
    return *entry;
  }

  std::string text(const std::string& label) { return eingabe(label).get_text(); }

  bool hatFokus(const std::string& label) {
    auto* entry = findeTyp<Gtk::Entry>(label);
    return entry && entry->has_focus();
  }

  void ersetze(const std::string& label, const std::string& neu) {
    Gtk::Entry& entry = eingabe(label);
    taste(entry, GDK_KEY_a, GDK_CONTROL_MASK);
    tippe(entry, neu);
  }

  // What a drop-down shows as chosen.
  std::string gewaehlt(const std::string& name) {
    auto* combo = findeTyp<Gtk::ComboBox>(name);
    if (!combo) return "<keine Auswahlliste " + name + ">";
    auto zeile = combo->get_active();
    if (!zeile) return "";
    Glib::ustring text;
    zeile->get_value(1, text);
    return text;
  }

  bool angehakt(const std::string& name) {
    auto* kasten = findeTyp<Gtk::CheckButton>(name);
    EXPECT_NE(kasten, nullptr) << name << "\n" << sichtbareTexte();
    return kasten && kasten->get_active();
  }

  bool meldungGezeigt(const std::string& text) {
    const auto& alle = app->snackBar().history();
    return std::find(alle.begin(), alle.end(), text) != alle.end();
  }
};

TEST_F(StammdatenSeitenTest, BenutzerWirdUeberDasFormularAngelegtUndBearbeitet) {
  starteApp();
  std::vector<std::string> geoeffnet;
  app->navigator().urlLauncher = [&](const std::string& adresse) {
    geoeffnet.push_back(adresse);
    return true;
  };
  oeffneAusDrawer("Persönliche Daten", "Benutzer verwalten");
  oeffne("Hinzufügen", "Benutzer hinzufügen");

  // The first field has the focus, and Enter walks on to the next one.
  ASSERT_TRUE(warteBis([&] { return hatFokus("Benutzername"); }));
  tippe(eingabe("Benutzername"), "Kantor");
  taste(eingabe("Benutzername"), GDK_KEY_Return);
  EXPECT_TRUE(hatFokus("Vorname"));
  tippe(eingabe("Vorname"), "Johann");
  tippe(eingabe("Nachname"), "Bach");
  tippe(eingabe("Straße Hausnummer"), "Thomaskirchhof 18");
  tippe(eingabe("PLZ Ort"), "04109 Leipzig");
  klicke("Organist");

  // Opened from the list, the form preselects "ohne Prüfung"; two steps down is the C exam.
  EXPECT_EQ(gewaehlt("Kirchenmusikalische Prüfung"), "ohne Prüfung");
  auto* pruefung = findeTyp<Gtk::ComboBox>("Kirchenmusikalische Prüfung");
  ASSERT_NE(pruefung, nullptr);
  taste(*pruefung, GDK_KEY_Down);
  taste(*pruefung, GDK_KEY_Down);
  EXPECT_EQ(gewaehlt("Kirchenmusikalische Prüfung"), "C-Prüfung");

  // The exam's help links to further reading through the desktop's browser.
  klicke("Hilfe zur Prüfung");
  auto* link = findeTyp<Gtk::Label>(BenutzerAddSeiteState::pruefungHilfe());
  ASSERT_NE(link, nullptr) << sichtbareTexte();
  gboolean behandelt = FALSE;
  g_signal_emit_by_name(link->gobj(), "activate-link", BenutzerAddSeiteState::kPruefungHilfeAdresse,
                        &behandelt);
  EXPECT_EQ(geoeffnet, std::vector<std::string>{BenutzerAddSeiteState::kPruefungHilfeAdresse});
  taste(*link, GDK_KEY_Escape);
  pump(50);

  tippe(eingabe("Prüfungsdatum"), "01092015");
  EXPECT_EQ(text("Prüfungsdatum"), "01.09.2015");
  tippe(eingabe("Telefon"), "0341 222240");
  tippe(eingabe("E-Mail"), "bach@thomaskirche.example");
  tippe(eingabe("Stundensatz"), "19,20");
  tippe(eingabe("Entwicklungsstufe"), "4a");
  EXPECT_EQ(text("Entwicklungsstufe"), "4");
  klicke("Speichern");
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - Kantor"); })) << sichtbareTexte();

  {
    auto db = test::verbindung();
    const auto zeilen = db.select("SELECT * FROM Benutzer");
    ASSERT_EQ(zeilen.size(), 1u);
    const auto& z = zeilen[0];
    EXPECT_EQ(z.text("name"), "Kantor");
    EXPECT_EQ(z.text("vorname"), "Johann");
    EXPECT_EQ(z.text("nachname"), "Bach");
    EXPECT_EQ(z.text("strasse"), "Thomaskirchhof 18");
    EXPECT_EQ(z.text("ort"), "04109 Leipzig");
    EXPECT_EQ(z.integer("organist"), 1);
    EXPECT_EQ(z.integer("chorleiter"), 0);
    EXPECT_EQ(z.text("pruefung"), "C-Prüfung");
    EXPECT_EQ(z.integer("pruefungsjahr"), 20150901);
    EXPECT_EQ(z.optInteger("berufstart"), std::nullopt);
    EXPECT_EQ(z.text("telefon"), "0341 222240");
    EXPECT_EQ(z.text("email"), "bach@thomaskirche.example");
    EXPECT_DOUBLE_EQ(z.real("stundenSatz"), 19.2);
    EXPECT_EQ(z.integer("stufe"), 4);
  }

  // Editing shows what was stored, in the form's own spelling, and keeps the user's id.
  oeffne("Bearbeiten: 1 - Kantor", "Benutzer bearbeiten");
  EXPECT_EQ(text("Benutzername"), "Kantor");
  EXPECT_EQ(text("Prüfungsdatum"), "01.09.2015");
  EXPECT_EQ(text("Stundensatz"), "19,2");
  EXPECT_EQ(gewaehlt("Kirchenmusikalische Prüfung"), "C-Prüfung");
  EXPECT_TRUE(angehakt("Organist"));
  EXPECT_FALSE(angehakt("Chorleiter"));
  ersetze("Benutzername", "Kantorin");
  klicke("Aktualisieren");
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - Kantorin"); })) << sichtbareTexte();
  EXPECT_TRUE(meldungGezeigt("Daten von Kantor wurden aktualisiert."));
  auto db = test::verbindung();
  EXPECT_EQ(zaehle(db, "Benutzer"), 1);
  EXPECT_EQ(db.select("SELECT name FROM Benutzer WHERE benutzer_id = 1")[0].text("name"),
            "Kantorin");
}

TEST_F(StammdatenSeitenTest, BenutzerMitDiensteinsaetzenWirdNachRueckfrageGeloescht) {
  {
    auto db = test::verbindung();
    const auto a = fuegeBenutzerEin(db, "Anna");
    const auto b = fuegeBenutzerEin(db, "Bernd");
    const auto g = fuegeGemeindeEin(db, "St. Marien");
    const auto e = fuegeEntgeltEin(db, "C", "Gottesdienst", 1.5);
    fuegeDienstEin(db, a, g, e, 1'700'000'000'000, 1'700'003'600'000);
    fuegeDienstEin(db, a, g, e, 1'700'100'000'000, 1'700'103'600'000);
    fuegeDienstEin(db, b, g, e, 1'700'200'000'000, 1'700'203'600'000);
  }
  starteApp();
  oeffneAusDrawer("Persönliche Daten", "Benutzer verwalten");

  klicke("Löschen: 1 - Anna");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Soll der Benutzer\nAnna\ngelöscht werden?"); }))
      << sichtbareTexte();
  klicke("Abbruch");
  {
    auto db = test::verbindung();
    EXPECT_EQ(zaehle(db, "Benutzer"), 2);
    EXPECT_EQ(zaehle(db, "Dienste"), 3);
  }

  klicke("Löschen: 1 - Anna");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  klicke("Löschen");
  ASSERT_TRUE(warteBis([&] { return !sichtbar("1 - Anna"); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("2 - Bernd"));
  auto db = test::verbindung();
  EXPECT_EQ(zaehle(db, "Benutzer"), 1);
  const auto dienste = db.select("SELECT benutzer_id FROM Dienste");
  ASSERT_EQ(dienste.size(), 1u);
  EXPECT_EQ(dienste[0].integer("benutzer_id"), 2);
}

// Ctrl+Z while the message shows brings the employer back with every service of every user.
// Once used, the message has no button left and Ctrl+Z does nothing more; Alt+R presses it too.
TEST_F(StammdatenSeitenTest, DienstgeberLoeschenMitStrgZRueckgaengig) {
  {
    auto db = test::verbindung();
    const auto a = fuegeBenutzerEin(db, "Anna");
    const auto b = fuegeBenutzerEin(db, "Bernd");
    const auto g = fuegeGemeindeEin(db, "St. Marien", "12", "Orgel", 1);
    const auto e = fuegeEntgeltEin(db, "C", "Gottesdienst", 1.5);
    fuegeDienstEin(db, a, g, e, 1'700'000'000'000, 1'700'003'600'000, "12", "");
    fuegeDienstEin(db, b, g, e, 1'700'200'000'000, 1'700'203'600'000);
  }
  const auto inhalt = [] {
    auto db = test::verbindung();
    std::string alles;
    for (const char* sql : {"SELECT * FROM Gemeinde", "SELECT * FROM Dienste ORDER BY 1"}) {
      for (const auto& r : db.select(sql)) {
        for (std::size_t i = 0; i < r.size(); ++i) {
          alles += std::string(db::typeName(r.at(i))) + ";";
        }
        alles += "\n";
      }
    }
    return alles;
  };
  const std::string vorher = inhalt();
  starteApp();
  oeffneAusDrawer("Dienststelle(n) verwalten", "Dienstgeber verwalten");

  klicke("Löschen: 1 - St. Marien");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  // With services, the question offers to keep the parish; here it goes anyway.
  EXPECT_TRUE(sichtbar("Als „nicht mehr tätig“ behalten")) << sichtbareTexte();
  klicke("Trotzdem löschen");
  ASSERT_TRUE(warteBis([&] { return !sichtbar("1 - St. Marien"); })) << sichtbareTexte();
  EXPECT_EQ(app->snackBar().currentText(),
            "Der Dienstgeber „St. Marien“ wurde mit 2 Diensteinsätzen gelöscht.");
  ASSERT_EQ(inhalt(), "");

  // Typed wherever the focus is, here on the list's plus button.
  taste(*finde("Hinzufügen"), GDK_KEY_z, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - St. Marien"); })) << sichtbareTexte();
  EXPECT_EQ(inhalt(), vorher);
  {
    auto db = test::verbindung();
    EXPECT_EQ(db.select("SELECT km, bemerkung, gemeindedefault FROM Gemeinde")[0].text("km"), "12");
  }
  EXPECT_TRUE(meldungGezeigt(
      "Der Dienstgeber „St. Marien“ wurde mit 2 Diensteinsätzen wiederhergestellt."));

  // A second Ctrl+Z has nothing left to undo.
  taste(*finde("Hinzufügen"), GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(inhalt(), vorher);

  // The button's mnemonic does the same.
  klicke("Löschen: 1 - St. Marien");
  ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); }));
  klicke("Trotzdem löschen");
  ASSERT_TRUE(warteBis([&] { return !sichtbar("1 - St. Marien"); })) << sichtbareTexte();
  // Its message comes after the one about the undo, one at a time.
  ASSERT_TRUE(warteBis([&] { return app->snackBar().currentActionLabel() == "Rückgängig"; },
                       SnackBar::kDauerMs + 2000));
  taste(*finde("Hinzufügen"), GDK_KEY_r, GDK_MOD1_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - St. Marien"); })) << sichtbareTexte();
  EXPECT_EQ(inhalt(), vorher);
}

// A parish's kilometre money as a person types it: a rate that is no amount is refused under
// its field and nothing is written; the rate is stored in cents, the way back as ticked, and
// both come back when the parish is edited.
TEST_F(StammdatenSeitenTest, DienstgeberMitKilometergeldUndRueckfahrt) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor");
  }
  starteApp();
  oeffneAusDrawer("Dienststelle(n) verwalten", "Dienstgeber verwalten");
  oeffne("Hinzufügen", "Dienstgeber hinzufügen");
  ASSERT_TRUE(warteBis([&] { return hatFokus("Name des Dienstgebers"); }));
  tippe(eingabe("Name des Dienstgebers"), "St. Thomas");
  tippe(eingabe("Entfernungskilometer"), "7,5");
  tippe(eingabe("Kilometergeld (€ je km)"), "0,35 Euro");
  EXPECT_TRUE(angehakt(DienstgeberAddSeiteState::kHinUndZurueckText)) << "on for a new parish";
  taste(eingabe("Name des Dienstgebers"), GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar(kKilometerSatzKeinBetrag); })) << sichtbareTexte();
  {
    auto db = test::verbindung();
    EXPECT_EQ(test::zaehle(db, "Gemeinde"), 0);
  }
  ersetze("Kilometergeld (€ je km)", "0,35");
  klicke(DienstgeberAddSeiteState::kHinUndZurueckText);
  EXPECT_FALSE(angehakt(DienstgeberAddSeiteState::kHinUndZurueckText));
  taste(eingabe("Name des Dienstgebers"), GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("1 - St. Thomas"); })) << sichtbareTexte();
  {
    auto db = test::verbindung();
    const auto z = db.select("SELECT * FROM Gemeinde");
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].text("km"), "7,5");
    EXPECT_EQ(z[0].optInteger("km_satz_cent"), 35);
    EXPECT_EQ(z[0].integer("hin_und_zurueck"), 0);
  }
  oeffne("Bearbeiten: 1 - St. Thomas", "Dienstgeber bearbeiten");
  ASSERT_TRUE(warteBis([&] { return text("Kilometergeld (€ je km)") == "0,35"; }));
  EXPECT_FALSE(angehakt(DienstgeberAddSeiteState::kHinUndZurueckText));
}

TEST_F(StammdatenSeitenTest, NeuerDienstgeberUndVerguetungssatzWerdenAlsDefaultVorausgewaehlt) {
  {
    auto db = test::verbindung();
    fuegeBenutzerEin(db, "Kantor");
    fuegeGemeindeEin(db, "Altgemeinde");
    fuegeEntgeltEin(db, "A", "Hochamt", 3.0);
  }
  starteApp();
  EXPECT_EQ(gewaehlt("Dienstgeber"), "Altgemeinde");

  oeffneAusDrawer("Dienststelle(n) verwalten", "Dienstgeber verwalten");
  klicke("Information");
  EXPECT_TRUE(warteBis([&] { return sichtbar(DienstgeberSeiteState::kInfoText); }));
  taste(*finde(DienstgeberSeiteState::kInfoText), GDK_KEY_Escape);
  pump(50);

  oeffne("Hinzufügen", "Dienstgeber hinzufügen");
  ASSERT_TRUE(warteBis([&] { return hatFokus("Name des Dienstgebers"); }));
  tippe(eingabe("Name des Dienstgebers"), "St. Thomas");
  tippe(eingabe("Entfernungskilometer"), "12,5");
  tippe(eingabe("Tätig seit"), "01102019");
  EXPECT_EQ(text("Tätig seit"), "01.10.2019");
  taste(eingabe("Tätig seit"), GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_TRUE(warteBis([&] { return sichtbar("2 - St. Thomas"); })) << sichtbareTexte();
  {
    auto db = test::verbindung();
    const auto z = db.select("SELECT * FROM Gemeinde WHERE gemeinde_id = 2");
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].text("name"), "St. Thomas");
    EXPECT_EQ(z[0].text("km"), "12,5");
    EXPECT_EQ(z[0].integer("taetigseit"), 20191001);
  }
  // Screen readers say the box in German, as the rest of the screen.
  EXPECT_EQ(finde("Default: 2 - St. Thomas"), nullptr);
  klicke("Vorauswahl: 2 - St. Thomas");
  EXPECT_TRUE(angehakt("Vorauswahl: 2 - St. Thomas"));
  EXPECT_FALSE(angehakt("Vorauswahl: 1 - Altgemeinde"));
  klicke("Zurück");
  ASSERT_TRUE(warteBis([&] { return gewaehlt("Dienstgeber") == "St. Thomas"; }))
      << gewaehlt("Dienstgeber");

  oeffneAusDrawer("Vergütungstabelle festlegen", "Entgelt/Vergütung verwalten");
  oeffne("Hinzufügen", "Entgelt/Vergütung hinzufügen");
  ASSERT_TRUE(warteBis([&] { return hatFokus("Gruppe"); }));
  // One letter, upper case, whatever is typed after it.
  tippe(eingabe("Gruppe"), "dx");
  EXPECT_EQ(text("Gruppe"), "D");
  taste(eingabe("Gruppe"), GDK_KEY_Return);
  EXPECT_TRUE(hatFokus("Organistendienst/Chorproben"));
  tippe(eingabe("Organistendienst/Chorproben"), "Orgelvesper");
  taste(eingabe("Organistendienst/Chorproben"), GDK_KEY_Return);
  tippe(eingabe("Stundenfaktor"), "250");
  EXPECT_EQ(text("Stundenfaktor"), "2,50");
  // Enter in the last field saves.
  taste(eingabe("Stundenfaktor"), GDK_KEY_Return);
  ASSERT_TRUE(warteBis([&] { return sichtbar("Gruppe: D"); })) << sichtbareTexte();
  {
    auto db = test::verbindung();
    const auto z = db.select("SELECT * FROM EntgeltTabelle WHERE gruppe = 'D'");
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].text("artDesDienstes"), "Orgelvesper");
    EXPECT_DOUBLE_EQ(z[0].real("stundenFaktor"), 2.5);
    EXPECT_EQ(z[0].integer("entgeltDefault"), 0);
  }
  klicke("Vorauswahl: Gruppe: D");
  EXPECT_TRUE(angehakt("Vorauswahl: Gruppe: D"));
  klicke("Zurück");
  ASSERT_TRUE(warteBis([&] { return gewaehlt("Vergütungstabelle") == "D | Orgelvesper"; }))
      << gewaehlt("Vergütungstabelle");
  EXPECT_EQ(gewaehlt("Dienstgeber"), "St. Thomas");
}

struct Pflichtfeld {
  const char* drawerEintrag;
  const char* liste;
  const char* formular;
  const char* meldung;
  const char* tabelle;
};

void PrintTo(const Pflichtfeld& fall, std::ostream* os) { *os << fall.tabelle; }

class PflichtfeldTest : public StammdatenSeitenTest,
                        public ::testing::WithParamInterface<Pflichtfeld> {};

TEST_P(PflichtfeldTest, LeeresPflichtfeldZeigtSeineMeldungUndSpeichertNichts) {
  const Pflichtfeld& fall = GetParam();
  starteApp();
  oeffneAusDrawer(fall.drawerEintrag, fall.liste);
  oeffne("Hinzufügen", fall.formular);
  Gtk::Widget* fokus = nullptr;
  ASSERT_TRUE(warteBis([&] {
    fokus = fenster->get_focus();
    return dynamic_cast<Gtk::Entry*>(fokus) != nullptr;
  }));
  taste(*fokus, GDK_KEY_s, GDK_CONTROL_MASK);
  EXPECT_TRUE(warteBis([&] { return sichtbar(fall.meldung); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(fall.formular));
  // The person is taken back to the field that says what is missing.
  EXPECT_TRUE(fokus->has_focus());
  auto db = test::verbindung();
  EXPECT_EQ(zaehle(db, fall.tabelle), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formulare, PflichtfeldTest,
    ::testing::Values(Pflichtfeld{"Persönliche Daten", "Benutzer verwalten", "Benutzer hinzufügen",
                                  "Bitte einen Benutzernamen eingeben", "Benutzer"},
                      Pflichtfeld{"Dienststelle(n) verwalten", "Dienstgeber verwalten",
                                  "Dienstgeber hinzufügen", "Gemeindename ist erforderlich",
                                  "Gemeinde"},
                      Pflichtfeld{"Vergütungstabelle festlegen", "Entgelt/Vergütung verwalten",
                                  "Entgelt/Vergütung hinzufügen",
                                  "Gruppenbezeichnung eingeben, z.B.: A", "EntgeltTabelle"}),
    [](const ::testing::TestParamInfo<Pflichtfeld>& info) {
      return std::string(info.param.tabelle);
    });

}  // namespace
}  // namespace orvel::test
