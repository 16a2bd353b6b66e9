#include "screens/export/datei_vorschlag.h"

#include <gtest/gtest.h>

#include "feste_zeitzone.h"
#include "util/zeit.h"

namespace orvel {
namespace {

std::int64_t ms(int jahr, int monat, int tag, int stunde = 0) {
  return toEpochMillis({jahr, monat, tag, stunde, 0, 0, 0});
}

TEST(ExportDateiVorschlag, NenntDienstgeberUndZeitraum) {
  test::FesteZeitzone zone("Europe/Berlin");
  const std::vector<std::string> jakob{"St. Jakob Süd"};
  const std::vector<std::string> drei{"St. Jakob Süd", "St. Marien", "Birkenfeld"};
  struct Fall {
    const char* art;
    std::vector<std::string> gemeinden;
    std::optional<std::int64_t> von, bis;
    const char* endung;
    const char* erwartet;
  };
  const Fall faelle[] = {
      {"Abrechnung", jakob, ms(2026, 12, 1), ms(2026, 12, 31, 23), ".xlsx",
       "Abrechnung St. Jakob Süd 2026-12.xlsx"},
      {"Abrechnung", drei, ms(2026, 12, 1), ms(2026, 12, 31, 23), ".xlsx",
       "Abrechnung 2026-12 (3 Dienstgeber).xlsx"},
      {"Mitteilung", jakob, ms(2026, 12, 1), ms(2026, 12, 31, 23), ".pdf",
       "Mitteilung St. Jakob Süd 2026-12.pdf"},
      {"Mitteilung", drei, ms(2026, 12, 1), ms(2026, 12, 31, 23), ".pdf",
       "Mitteilung 2026-12 (3 Dienstgeber).pdf"},
      {"Abrechnung", jakob, ms(2026, 1, 1), ms(2026, 12, 31, 23), ".xlsx",
       "Abrechnung St. Jakob Süd 2026.xlsx"},
      {"Abrechnung", jakob, ms(2026, 10, 1), ms(2026, 12, 31, 23), ".xlsx",
       "Abrechnung St. Jakob Süd 2026-10 bis 2026-12.xlsx"},
      {"Abrechnung", jakob, ms(2026, 10, 1), std::nullopt, ".xlsx",
       "Abrechnung St. Jakob Süd ab 2026-10.xlsx"},
      {"Abrechnung", jakob, std::nullopt, ms(2026, 12, 31, 23), ".xlsx",
       "Abrechnung St. Jakob Süd bis 2026-12.xlsx"},
      {"Abrechnung", drei, std::nullopt, std::nullopt, ".xlsx", "Abrechnung (3 Dienstgeber).xlsx"},
      {"Abrechnung",
       {"Kirchengemeinde A/B"},
       std::nullopt,
       std::nullopt,
       ".xlsx",
       "Abrechnung Kirchengemeinde A-B.xlsx"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(exportDateiVorschlag(f.art, f.gemeinden, f.von, f.bis, f.endung), f.erwartet);
  }
}

}  // namespace
}  // namespace orvel
