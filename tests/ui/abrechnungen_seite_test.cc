// "Abrechnungen" in the window: an exported month shows with its amount, a second export asks
// before billing twice, a payment changes what is open, a changed service marks its record,
// and "Per E-Mail senden…" hands the file to the desktop's mail program.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/dienst_repository.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "navigator.h"
#include "screens/abrechnungen_seite_state.h"
#include "screens/export/abrechnungs_buch.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/geld.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

std::int64_t ms(int jahr, int monat, int tag, int stunde) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

class AbrechnungenSeiteTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection db = test::verbindung();
    clara = fuegeBenutzerEin(db, "Clara", 1);
    db.execute("UPDATE Benutzer SET stundenSatz = 20 WHERE benutzer_id = ?", {clara});
    marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    db.execute("UPDATE Gemeinde SET email = 'buero@marien.example' WHERE gemeinde_id = ?",
               {marien});
    a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11), "12,5");
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 10, 10), ms(2024, 3, 10, 11), "12,5");
    ordner = freshDir("abrechnungen_ui");
  }

  std::vector<std::string> meldungen() { return app->snackBar().history(); }

  void oeffneAusDemMenue(const std::string& eintrag) {
    klicke("Export-Menü öffnen");
    ASSERT_TRUE(warteBis([&] { return sichtbar(eintrag); })) << sichtbareTexte();
    klicke(eintrag);
    pump(50);
  }

  // From the main screen: the statement of St. Marien, all services, into `name`.
  void exportiere(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Export nach Excel"));
    klicke("St. Marien");
    speichern->answer = (ordner / name).string();
    klicke("Daten exportieren");
    pump(100);
  }

  void zurueck() {
    app->navigator().back();
    pump(100);
  }

  std::vector<daten::Abrechnung> alle() {
    return daten::AbrechnungRepository(app->app().database()).alle();
  }

  std::int64_t clara = 0, marien = 0, a = 0;
  fs::path ordner;
};

TEST_F(AbrechnungenSeiteTest, ExportFrageBezahltUndGeaendert) {
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return !meldungen().empty(); }));
  ASSERT_TRUE(fs::exists(ordner / "maerz.xlsx"));
  zurueck();

  const std::string betrag = Geld::ausCent(12000).text();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  EXPECT_TRUE(sichtbar("St. Marien · Abrechnung · " + betrag)) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("erstellt")) << sichtbareTexte();
  zurueck();

  // The same month again: the question comes, and "Nur neue" has nothing to bill.
  ASSERT_NO_FATAL_FAILURE(exportiere("nochmal.xlsx"));
  ASSERT_TRUE(warteBis([&] {
    return sichtbar(
        "2 der Diensteinsätze sind bereits in der Abrechnung vom 5. Jan. 2027 an "
        "St. Marien enthalten.");
  })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbrechnungsBuch::kAlleErneut));
  EXPECT_TRUE(sichtbar(AbrechnungsBuch::kAbbrechen));
  klicke(AbrechnungsBuch::kNurNeue);
  ASSERT_TRUE(warteBis([&] { return meldungen().back() == AbrechnungsBuch::kNichtsNeues; }))
      << meldungen().back();
  EXPECT_FALSE(fs::exists(ordner / "nochmal.xlsx"));
  EXPECT_EQ(alle().size(), 1u);
  zurueck();

  // Marked paid: nothing is open any more.
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  EXPECT_FALSE(sichtbar(AbrechnungenSeiteState::kNichtsOffen));
  klicke("Bezahlt");
  ASSERT_TRUE(warteBis([&] { return sichtbar("bezahlt am 5. Jan. 2027"); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbrechnungenSeiteState::kNichtsOffen)) << sichtbareTexte();

  // A billed service changed elsewhere: the record says so at once.
  daten::DienstRepository dienste(app->app().database());
  const auto ids =
      daten::AbrechnungRepository(app->app().database()).diensteDer(alle().front().abrechnungId);
  daten::Dienst d = *dienste.dienstMitNr(ids.front());
  d.bemerkung = "mit Chor";
  dienste.aendern(d);
  ASSERT_TRUE(warteBis([&] {
    return sichtbar("bezahlt am 5. Jan. 2027 · " +
                    std::string(AbrechnungenSeiteState::kGeaendertNachVersand));
  })) << sichtbareTexte();
}

// A billed service edited on the edit screen: the list's card marks it as billed, the save
// says that its statement changes, and the record shows the mark.
TEST_F(AbrechnungenSeiteTest, BearbeitenAufDerBearbeitenSeiteMarkiertDieAbrechnung) {
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return fs::exists(ordner / "maerz.xlsx"); }));
  zurueck();
  klicke("2 Diensteinsätze verwalten.");
  Gtk::Button* menue = nullptr;
  ASSERT_TRUE(warteBis([&] {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    for (auto* w : alle) {
      auto* b = dynamic_cast<Gtk::Button*>(w);
      if (b && b->get_mapped() && zugriffsName(*b).starts_with("Menü: ")) menue = b;
    }
    return menue != nullptr;
  })) << sichtbareTexte();
  bool markiert = false;
  {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    for (auto* w : alle) {
      auto* l = dynamic_cast<Gtk::Label*>(w);
      if (l && l->get_mapped() &&
          l->get_text().find("abgerechnet am 5. Jan. 2027") != Glib::ustring::npos) {
        markiert = true;
      }
    }
  }
  EXPECT_TRUE(markiert) << sichtbareTexte();
  klicke(*menue);
  klicke("Diensteinsatz bearbeiten");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Änderungen speichern"); })) << sichtbareTexte();
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstende", LocalDateTime{2024, 3, 3, 12, 0}));
  klicke("Änderungen speichern");
  ASSERT_TRUE(warteBis([&] {
    return !meldungen().empty() && meldungen().back().find(
                                       "Die Abrechnung vom 5. Jan. 2027 an St. Marien ändert sich "
                                       "damit.") != std::string::npos;
  })) << (meldungen().empty() ? sichtbareTexte() : meldungen().back());
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  EXPECT_TRUE(
      sichtbar("erstellt · " + std::string(AbrechnungenSeiteState::kGeaendertNachErstellen)))
      << sichtbareTexte();
}

// The mail program is a stand-in first on PATH that writes its arguments; no portal is on the
// test's session bus, so the program takes xdg-email's way.
TEST_F(AbrechnungenSeiteTest, PerEmailUebergibtDieDatei) {
  const fs::path bin = freshDir("mail_bin");
  const fs::path protokoll = bin / "aufrufe";
  {
    std::ofstream aus(bin / "xdg-email");
    aus << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << protokoll.string()
        << "'; done\n";
  }
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  g_setenv("PATH", (bin.string() + ":" + g_getenv("PATH")).c_str(), TRUE);
  g_setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (bin / "kein_bus").string()).c_str(), TRUE);
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return fs::exists(ordner / "maerz.xlsx"); }));
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  klicke(AbrechnungenSeiteState::kPerEmail);
  ASSERT_TRUE(warteBis([&] { return sichtbar(AbrechnungenSeiteState::kVersendetFrage); }, 5000))
      << sichtbareTexte();
  std::vector<std::string> argumente;
  {
    std::ifstream ein(protokoll);
    for (std::string z; std::getline(ein, z);) argumente.push_back(z);
  }
  ASSERT_GE(argumente.size(), 4u);
  const auto hat = [&](const std::string& s) {
    return std::find(argumente.begin(), argumente.end(), s) != argumente.end();
  };
  EXPECT_TRUE(hat("--attach"));
  EXPECT_TRUE(hat((ordner / "maerz.xlsx").string()));
  EXPECT_EQ(argumente.back(), "buero@marien.example");
  const auto anhang = std::find(argumente.begin(), argumente.end(), "--attach");
  ASSERT_NE(anhang, argumente.end());
  EXPECT_EQ(*(anhang + 1), (ordner / "maerz.xlsx").string());
  klicke(AbrechnungenSeiteState::kJaVersendet);
  ASSERT_TRUE(warteBis([&] { return sichtbar("versendet am 5. Jan. 2027"); })) << sichtbareTexte();
}

}  // namespace
}  // namespace orvel::test
