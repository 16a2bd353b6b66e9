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
