// The exchange with another computer in the running program: the folder chosen on the settings
// page, a second program state on the same folder, its change taken as soon as its file lands
// (the folder is watched), and the conflict settled with "Diese Fassung behalten".

#include <filesystem>
#include <string>

#include "daten/dienst_repository.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "screens/abgleich_abschnitt_state.h"
#include "test_home.h"
#include "test_kontext.h"
#include "ui_harness.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

class AbgleichUiTest : public UiTest {};

std::string kmVon(AppZustand& app) {
  auto c = app.database().open();
  return c.select("SELECT km FROM Dienste WHERE bemerkung = 'Ostern'").at(0).text("km");
}

void aendereKm(AppZustand& app, const std::string& km) {
  daten::DienstRepository dienste(app.database());
  auto c = app.database().open();
  const auto nr = c.select("SELECT dienste_id FROM Dienste WHERE bemerkung = 'Ostern'")
                      .at(0)
                      .integer("dienste_id");
  auto d = daten::DienstRepository::lies(c, nr);
  d->km = km;
  dienste.aendern(*d);
}

TEST_F(AbgleichUiTest, ZweiterRechnerUndKonfliktInDenEinstellungen) {
  {
    auto c = verbindung();
    const auto kantor = fuegeBenutzerEin(c, "Kantor", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12", "", 1);
    const auto entgelt = fuegeEntgeltEin(c, "A", "Gottesdienst", 1.0, 1);
    fuegeDienstEin(c, kantor, marien, entgelt, toEpochMillis({2026, 4, 5, 10, 0}),
                   toEpochMillis({2026, 4, 5, 11, 0}), "3", "Ostern");
  }
  starteApp();
  klicke("Navigationsmenü öffnen");
  klicke("Einstellungen");
  ASSERT_TRUE(warteBis([&] { return sichtbar(AbgleichAbschnittState::kTitel); }))
      << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbgleichAbschnittState::kKeinOrdner));
  const fs::path ordner = freshDir("ui-abgleich");
  oeffnen->ordner = ordner.string();
  klicke(AbgleichAbschnittState::kOrdnerTitel);
  ASSERT_TRUE(warteBis([&] { return sichtbar(ordner.string()); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbgleichAbschnittState::kKeineKonflikte));

  // The other computer: empty, it takes this one's data.
  auto zweiter = frischerKontext("ui-zweiter-rechner");
  ASSERT_EQ(zweiter->setzeAbgleichOrdner(ordner.string()), std::nullopt);
  ASSERT_EQ(kmVon(*zweiter), "3");

  // Both change the same service; the other one later.
  aendereKm(app->app(), "7");
  zweiter->uhr().stelle(app->app().uhr().jetztMs() + 5 * 60'000);
  aendereKm(*zweiter, "9");
  const std::string hier = std::string(AbgleichAbschnittState::kBehalten) + ": " +
                           AbgleichAbschnittState::kHier + ", Dienst vom 5. April 2026 10:00";
  ASSERT_TRUE(warteBis([&] { return sichtbar(hier); }, 8000)) << sichtbareTexte();
  EXPECT_EQ(kmVon(app->app()), "9");

  klicke(hier);
  ASSERT_TRUE(warteBis([&] { return sichtbar(AbgleichAbschnittState::kKeineKonflikte); }))
      << sichtbareTexte();
  EXPECT_EQ(kmVon(app->app()), "7");
  zweiter->abgleich().abgleichen(zweiter->database());
  EXPECT_EQ(kmVon(*zweiter), "7");
}

}  // namespace
}  // namespace orvel::test
