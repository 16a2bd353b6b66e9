#include "screens/dienst_formular.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screens/app_texte.h"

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

TEST(DienstFormular, EntgeltTextAusGruppeUndArt) {
  daten::Entgelt e;
  e.gruppe = "B";
  e.artDesDienstes = "Hauptgottesdienst ohne Abendmahl";
  EXPECT_EQ(DienstFormular::entgeltText(e), "B | Hauptgottesdienst ohne Abendmahl");
  EXPECT_EQ(DienstFormular::entgeltText(daten::Entgelt{}), " | ");
}

}  // namespace
}  // namespace orvel
