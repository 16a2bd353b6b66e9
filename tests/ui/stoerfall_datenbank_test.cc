// The database fails underneath the screens: a file that may not be written, a second program
// that holds the write lock, and typed text that tries to break the statement. A person is to
// get a short German message, keep what was typed, and find the database as it was.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "eigene_mounts.h"
#include "fixture_db.h"
#include "fremde_schreibsperre.h"
#include "navigator.h"
#include "snack_bar.h"
#include "start.h"
#include "ui_harness.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel::test {
namespace {

constexpr const char* kBesetzt = "Die Datenbank wird gerade von einem anderen Programm benutzt.";

std::string dateiInhalt(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

// Makes a file read-only for as long as it lives. Root ignores permission bits, so for root the
// file gets a read-only mount of its own instead; either way opening it for writing fails.
class Schreibschutz {
 public:
  explicit Schreibschutz(std::string pfad) : _pfad(std::move(pfad)) {
    if (::geteuid() == 0) {
      _fehler = _mounts.nurLesbar(_pfad);
      return;
    }
    struct stat info {};
    if (::stat(_pfad.c_str(), &info) != 0 || ::chmod(_pfad.c_str(), 0444) != 0) {
      _fehler = std::strerror(errno);
      return;
    }
    _modus = info.st_mode & 07777;
  }
  ~Schreibschutz() { aufheben(); }
  Schreibschutz(const Schreibschutz&) = delete;
  Schreibschutz& operator=(const Schreibschutz&) = delete;

  // Why the file could not be protected; empty when it is.
  const std::string& fehler() const { return _fehler; }

  void aufheben() {
    _mounts.aushaengen();
    if (_modus) ::chmod(_pfad.c_str(), *_modus);
    _modus.reset();
  }

 private:
  std::string _pfad;
  std::string _fehler;
  EigeneMounts _mounts;
  std::optional<mode_t> _modus;
};

class StoerfallDatenbankTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    auto c = test::verbindung();
    kantor = fuegeBenutzerEin(c, "Kantor", 1);
    marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto entgelt = fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0, 1);
    for (int tag : {3, 10}) {
      fuegeDienstEin(c, kantor, marien, entgelt, toEpochMillis(LocalDateTime{2024, 3, tag, 10, 0}),
                     toEpochMillis(LocalDateTime{2024, 3, tag, 11, 0}), "12");
    }
  }

  // Fills in a new entry on the main screen, 14 March 2024 09:30 to 11:15.
  void erfasseDienst() {
    ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstbeginn", {2024, 3, 14, 9, 30}));
    ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstende", {2024, 3, 14, 11, 15}));
    ASSERT_TRUE(sichtbar("14. März 2024 09:30")) << sichtbareTexte();
  }

  void oeffneAusDrawer(const std::string& eintrag, const std::string& titel) {
    klicke("Navigationsmenü öffnen");
    klicke(eintrag);
    ASSERT_TRUE(warteBis([&] { return sichtbar(titel); })) << sichtbareTexte();
  }

  bool meldet(const std::string& text) {
    return warteBis([&] {
      const auto& alle = app->snackBar().history();
      return std::find(alle.begin(), alle.end(), text) != alle.end();
    });
  }

  std::string meldungen() {
    std::string alle;
    for (const auto& m : app->snackBar().history()) alle += "[" + m + "] ";
    return alle;
  }

  // The first visible button whose accessible name passes the test.
  template <typename Test>
  Gtk::Button* knopfWo(Test passt) {
    std::vector<Gtk::Widget*> offen{fenster.get()};
    while (!offen.empty()) {
      Gtk::Widget* w = offen.back();
      offen.pop_back();
      auto* knopf = dynamic_cast<Gtk::Button*>(w);
      if (knopf && knopf->get_mapped() && passt(zugriffsName(*knopf))) return knopf;
      if (auto* behaelter = dynamic_cast<Gtk::Container*>(w)) {
        for (auto* kind : behaelter->get_children()) offen.push_back(kind);
      }
    }
    return nullptr;
  }

  std::int64_t kantor = 0;
  std::int64_t marien = 0;
};

TEST_F(StoerfallDatenbankTest, SchreibgeschuetzteDatenbankZeigtDatenUndSpeichertNichts) {
  const std::string pfad = datenbank();
  Schreibschutz schutz(pfad);
  if (!schutz.fehler().empty()) {
    GTEST_SKIP() << "the database file cannot be made read-only here: " << schutz.fehler();
  }
  const std::string vorher = dateiInhalt(pfad);
  // What the program does before its first screen must cope with a file it may only read.
  ASSERT_NO_THROW(datenbankVorbereiten(daten::Database::inDocumentsFolder()));
  starteApp();
  EXPECT_TRUE(sichtbar("2 Diensteinsätze verwalten.")) << sichtbareTexte();
  EXPECT_TRUE(app->snackBar().history().empty()) << meldungen();

  ASSERT_NO_FATAL_FAILURE(erfasseDienst());
  klicke("Speichern");
  EXPECT_TRUE(
      meldet("Der Diensteinsatz wurde nicht gespeichert. Die Datenbank ist schreibgeschützt."))
      << meldungen();
  // The form keeps what was chosen, and the count did not move.
  EXPECT_TRUE(sichtbar("14. März 2024 09:30")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("2 Diensteinsätze verwalten.")) << sichtbareTexte();

  fenster.reset();
  schutz.aufheben();
  EXPECT_TRUE(dateiInhalt(pfad) == vorher) << "the read-only database file was changed";
  auto c = test::verbindung();
  EXPECT_EQ(zaehle(c, "Dienste"), 2);
}

// One lock by another process, three writes a person tries meanwhile: a new entry on the main
// screen, a changed user in the user form, and an employer deleted with its entries.
TEST_F(StoerfallDatenbankTest, FremdeSchreibsperreLaesstBildschirmUndDatenUnversehrt) {
  starteApp();
  ASSERT_TRUE(sichtbar("2 Diensteinsätze verwalten.")) << sichtbareTexte();
  std::optional<FremdeSchreibsperre> sperre;
  ASSERT_NO_THROW(sperre.emplace(datenbank()));

  {
    SCOPED_TRACE("neuer Diensteinsatz");
    ASSERT_NO_FATAL_FAILURE(erfasseDienst());
    klicke("Speichern");
    EXPECT_TRUE(meldet(std::string("Der Diensteinsatz wurde nicht gespeichert. ") + kBesetzt))
        << meldungen();
    EXPECT_TRUE(sichtbar("14. März 2024 09:30")) << sichtbareTexte();
    EXPECT_TRUE(sichtbar("14. März 2024 11:15")) << sichtbareTexte();
  }
  {
    SCOPED_TRACE("Benutzer bearbeiten");
    ASSERT_NO_FATAL_FAILURE(oeffneAusDrawer("Persönliche Daten", "Benutzer verwalten"));
    klicke("Bearbeiten: 1 - Kantor");
    ASSERT_TRUE(warteBis([&] { return sichtbar("Benutzer bearbeiten"); })) << sichtbareTexte();
    auto* name = findeTyp<Gtk::Entry>("Benutzername");
    ASSERT_NE(name, nullptr) << sichtbareTexte();
    taste(*name, GDK_KEY_a, GDK_CONTROL_MASK);
    tippe(*name, "Kantorin");
    klicke("Aktualisieren");
    EXPECT_TRUE(meldet(std::string("Der Benutzer wurde nicht gespeichert. ") + kBesetzt))
        << meldungen();
    EXPECT_TRUE(sichtbar("Benutzer bearbeiten")) << sichtbareTexte();
    EXPECT_EQ(name->get_text(), "Kantorin");
    klicke("Zurück");
    ASSERT_TRUE(warteBis([&] { return sichtbar("1 - Kantor"); })) << sichtbareTexte();
    klicke("Zurück");
    ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 1u; }));
  }
  {
    SCOPED_TRACE("Dienstgeber löschen");
    ASSERT_NO_FATAL_FAILURE(oeffneAusDrawer("Dienststelle(n) verwalten", "Dienstgeber verwalten"));
    klicke("Löschen: 1 - St. Marien");
    ASSERT_TRUE(warteBis([&] { return app->dialogs().isOpen(); })) << meldungen();
    // It has services: the question offers to keep it; deleting anyway meets the lock.
    klicke("Trotzdem löschen");
    EXPECT_TRUE(meldet(std::string("Der Dienstgeber wurde nicht gelöscht. ") + kBesetzt))
        << meldungen();
    EXPECT_TRUE(sichtbar("1 - St. Marien")) << sichtbareTexte();
  }

  sperre->freigeben();
  auto c = test::verbindung();
  EXPECT_EQ(zaehle(c, "Dienste"), 2);
  EXPECT_EQ(zaehle(c, "Gemeinde"), 1);
  EXPECT_EQ(c.select("SELECT name FROM Benutzer")[0].text("name"), "Kantor");
  const auto dienste = c.select("SELECT gemeinde_id FROM Dienste");
  for (const auto& d : dienste) EXPECT_EQ(d.integer("gemeinde_id"), marien);
}

// Quotes, a statement's end and a comment, emoji and right-to-left script, typed key by key.
TEST_F(StoerfallDatenbankTest, FeindlicheBemerkungKommtUnveraendertAnUndZurueck) {
  const std::string bemerkung =
      "Orgel \"laut\" & 'leise'; DROP TABLE Dienste; -- 🎹😎 שלום עולם <b>%s</b>";
  starteApp();
  ASSERT_NO_FATAL_FAILURE(erfasseDienst());
  auto* feld = findeTyp<Gtk::TextView>("Bemerkungen");
  ASSERT_NE(feld, nullptr) << sichtbareTexte();
  tippe(*feld, bemerkung);
  ASSERT_EQ(std::string(feld->get_buffer()->get_text()), bemerkung);
  klicke("Speichern");
  ASSERT_TRUE(meldet("Diensteinsatz wurde gespeichert")) << meldungen();

  {
    auto c = test::verbindung();
    const auto neu = c.select("SELECT bemerkung FROM Dienste ORDER BY dienste_id DESC LIMIT 1");
    ASSERT_EQ(neu.size(), 1u);
    EXPECT_EQ(neu[0].text("bemerkung"), bemerkung);
    EXPECT_EQ(zaehle(c, "Dienste"), 3);
  }

  // The cards show dates and employer only; the remark is read back in the entry's own form.
  klicke("3 Diensteinsätze verwalten.");
  Gtk::Button* menue = nullptr;
  ASSERT_TRUE(warteBis([&] {
    menue = knopfWo([](const std::string& name) {
      return name.starts_with("Menü: ") && name.find("09:30") != std::string::npos;
    });
    return menue != nullptr;
  })) << sichtbareTexte();
  klicke(*menue);
  klicke("Diensteinsatz bearbeiten");
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 3u; })) << sichtbareTexte();
  auto* gelesen = findeTyp<Gtk::TextView>("Bemerkungen");
  ASSERT_NE(gelesen, nullptr) << sichtbareTexte();
  EXPECT_EQ(std::string(gelesen->get_buffer()->get_text()), bemerkung);
}

}  // namespace
}  // namespace orvel::test
