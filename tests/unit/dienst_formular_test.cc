#include "screens/dienst_formular.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "feste_zeitzone.h"
#include "screens/app_texte.h"
#include "util/kilometer.h"
#include "util/zeit.h"

namespace orvel {
namespace {

TEST(DienstFormular, PruefenVerlangtBeginnUndEnde) {
  struct Fall {
    std::optional<std::int64_t> beginn, ende;
    std::optional<std::string> beginnFehler, endeFehler;
  };
  const Fall faelle[] = {
      {std::nullopt, std::nullopt, kDienstbeginnFehlt, kDienstendeFehlt},
      {1000, std::nullopt, std::nullopt, kDienstendeFehlt},
      {std::nullopt, 2000, kDienstbeginnFehlt, std::nullopt},
      {1000, 2000, std::nullopt, std::nullopt},
      // An end before the begin would count negative hours; the same moment is 0 hours.
      {2000, 1000, std::nullopt, kDienstendeVorBeginn},
      {1000, 1000, std::nullopt, std::nullopt},
  };
  for (const Fall& f : faelle) {
    DienstFormular formular;
    formular.setDienstBeginn(f.beginn);
    formular.setDienstEnde(f.ende);
    EXPECT_EQ(formular.pruefen(), !f.beginnFehler && !f.endeFehler);
    EXPECT_EQ(formular.dienstBeginnValidator(), f.beginnFehler);
    EXPECT_EQ(formular.dienstEndeValidator(), f.endeFehler);
    formular.validatorenLoeschen();
    EXPECT_FALSE(formular.dienstBeginnValidator());
    EXPECT_FALSE(formular.dienstEndeValidator());
  }
}

// Kilometres by the one rule of the program (util/kilometer.h): a text that is no number is
// refused with its message; empty, blank and decimal comma or point are kilometres.
TEST(DienstFormular, PruefenVerlangtKilometerAlsZahl) {
  struct Fall {
    const char* km;
    bool gueltig;
  };
  const Fall faelle[] = {{"12", true},     {"7,5", true},    {"7.5", true},    {"", true},
                         {"  ", true},     {"0", true},      {"zwölf", false}, {"12 km", false},
                         {"ca. 8", false}, {"1,2,3", false}, {"inf", false}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.km);
    DienstFormular formular;
    formular.setDienstBeginn(1000);
    formular.setDienstEnde(2000);
    formular.setKmText(f.km);
    EXPECT_EQ(formular.pruefen(), f.gueltig);
    EXPECT_EQ(formular.kmValidator(),
              f.gueltig ? std::nullopt : std::optional<std::string>(Kilometer::kKeineZahl));
    formular.validatorenLoeschen();
    EXPECT_FALSE(formular.kmValidator());
  }
  EXPECT_EQ(std::string(Kilometer::kKeineZahl),
            "Bitte die Kilometer als Zahl eingeben, z. B. 12 oder 7,5.");
}

// The row a save writes: the fields as they stand, for the times it is given.
TEST(DienstFormular, DienstTraegtDieFelderUndDieDauer) {
  DienstFormular formular;
  formular.waehleGemeinde(4);
  formular.waehleEntgelt(9);
  formular.setDienstBeginn(1'000'000);
  formular.setDienstEnde(4'600'000);
  formular.setKmText("12,5");
  formular.setBemerkungText("Orgelvertretung");
  ASSERT_TRUE(formular.pruefen());

  const daten::Dienst eigener = formular.dienst(formular.termin());
  EXPECT_EQ(eigener.gemeindeId, 4);
  EXPECT_EQ(eigener.entgeltId, 9);
  EXPECT_EQ(eigener.datumVon, 1'000'000);
  EXPECT_EQ(eigener.datumBis, 4'600'000);
  EXPECT_EQ(eigener.stundenGenau, 3'600'000);
  EXPECT_EQ(eigener.km, "12,5");
  EXPECT_EQ(eigener.bemerkung, "Orgelvertretung");
  EXPECT_FALSE(eigener.benutzerId) << "the user is the caller's";

  const daten::Dienst spaeter = formular.dienst({8'000'000, 8'900'000});
  EXPECT_EQ(spaeter.datumVon, 8'000'000);
  EXPECT_EQ(spaeter.stundenGenau, 900'000);
  EXPECT_EQ(spaeter.km, "12,5");
}

// Under the begin: its Sunday or feast in the chosen employer's church year, nothing on a weekday
// that is no feast, for an employer without a church year, or while begin or employer is missing.
TEST(DienstFormular, KirchenjahrDesBeginnsNachDemDienstgeber) {
  test::FesteZeitzone zone("Europe/Berlin");
  std::vector<daten::Gemeinde> gemeinden(3);
  gemeinden[0].gemeindeId = 1;  // evangelisch, as every parish starts
  gemeinden[1].gemeindeId = 2;
  gemeinden[1].tradition = kirchenjahr::Tradition::katholisch;
  gemeinden[2].gemeindeId = 3;
  gemeinden[2].tradition = kirchenjahr::Tradition::keines;
  const auto um = [](int jahr, int monat, int tag, int stunde) {
    return std::optional<std::int64_t>(toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0}));
  };
  struct Fall {
    std::optional<std::int64_t> gemeinde, beginn;
    std::string name;
  };
  const Fall faelle[] = {
      {1, um(2024, 12, 1, 10), "1. Advent"},
      {1, um(2025, 3, 2, 10), "Estomihi"},
      {1, um(2025, 10, 31, 18), "Reformationstag"},
      {1, um(2024, 12, 24, 23), "Heiligabend (Christnacht)"},
      {1, um(2024, 12, 3, 10), ""},  // a Tuesday in Advent
      {2, um(2024, 12, 1, 10), "1. Adventssonntag"},
      {2, um(2024, 11, 24, 10), "Christkönigssonntag"},
      {2, um(2024, 12, 3, 10), ""},
      {3, um(2024, 12, 1, 10), ""},
      {3, um(2024, 12, 25, 10), ""},
      {std::nullopt, um(2024, 12, 1, 10), ""},
      {9, um(2024, 12, 1, 10), ""},  // an employer the form does not list
      {1, std::nullopt, ""},
  };
  for (const Fall& f : faelle) {
    DienstFormular formular;
    formular.waehleGemeinde(f.gemeinde);
    formular.setDienstBeginn(f.beginn);
    EXPECT_EQ(formular.kirchenjahrText(gemeinden), f.name)
        << f.gemeinde.value_or(0) << " " << formular.dienstBeginnText();
  }
}

// The end follows begin and item until it is set by hand; a reset lets it follow again.
TEST(DienstFormular, EndeFolgtBeginnUndVerguetungBisEsVonHandGesetztWird) {
  constexpr std::int64_t h = 3'600'000;
  DienstFormular f;
  f.setStundenVorgabe(1.5);
  EXPECT_EQ(f.dienstEnde(), std::nullopt) << "no begin, no end";
  f.setDienstBeginn(10 * h);
  EXPECT_EQ(f.dienstEnde(), 11 * h + h / 2);
  f.setDienstBeginn(20 * h);
  EXPECT_EQ(f.dienstEnde(), 21 * h + h / 2) << "moves with the begin";
  f.setStundenVorgabe(0.75);
  EXPECT_EQ(f.dienstEnde(), 20 * h + 45 * 60'000) << "moves with the item";
  f.setStundenVorgabe(std::nullopt);
  EXPECT_EQ(f.dienstEnde(), std::nullopt) << "an item without hours gives no end";
  f.setStundenVorgabe(2);
  f.setDienstBeginn(std::nullopt);
  EXPECT_EQ(f.dienstEnde(), std::nullopt);
  EXPECT_TRUE(f.endeFolgtBeginn());

  // The end the begin gives, set again (a stored service), keeps following.
  f.setDienstBeginn(10 * h);
  f.setDienstEnde(12 * h);
  EXPECT_TRUE(f.endeFolgtBeginn());
  // Another end stays, and so does an emptied one.
  for (const std::optional<std::int64_t> vonHand :
       {std::optional<std::int64_t>(13 * h), std::optional<std::int64_t>()}) {
    f.setDienstBeginn(10 * h);
    f.setDienstEnde(vonHand);
    f.setDienstBeginn(9 * h);
    f.setStundenVorgabe(1);
    EXPECT_EQ(f.dienstEnde(), vonHand);
    EXPECT_FALSE(f.endeFolgtBeginn());
    f.zeitenLeeren();
    EXPECT_FALSE(f.dienstBeginn() || f.dienstEnde());
    f.setDienstBeginn(9 * h);
    EXPECT_EQ(f.dienstEnde(), 10 * h) << "after a reset it follows again";
    f.setStundenVorgabe(2);
  }
}

TEST(DienstFormular, EntgeltTextAusGruppeUndArt) {
  daten::Entgelt e;
  e.gruppe = "B";
  e.artDesDienstes = "Hauptgottesdienst ohne Abendmahl";
  EXPECT_EQ(DienstFormular::entgeltText(e), "B | Hauptgottesdienst ohne Abendmahl");
  EXPECT_EQ(DienstFormular::entgeltText(daten::Entgelt{}), " | ");
}

}  // namespace
}  // namespace orvel
