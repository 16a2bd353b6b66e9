#include "util/farb_kontrast.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

Farbe hex(const char* text) { return *farbeAusHex(text); }

TEST(FarbKontrast, HexHinUndZurueck) {
  EXPECT_EQ(alsHex(hex("#ff9800")), "#FF9800");
  EXPECT_EQ(alsHex(hex("#00BCD4")), "#00BCD4");
  for (const char* falsch : {"", "#FF98", "FF98000", "#GG9800", "#FF98000"}) {
    EXPECT_FALSE(farbeAusHex(falsch).has_value()) << falsch;
  }
}

// The ratios WCAG's own examples give.
TEST(FarbKontrast, KontrastWieWcag) {
  EXPECT_NEAR(kontrast(hex("#000000"), hex("#FFFFFF")), 21.0, 1e-9);
  EXPECT_NEAR(kontrast(hex("#777777"), hex("#FFFFFF")), 4.48, 0.01);
  EXPECT_NEAR(kontrast(hex("#FF9800"), hex("#FFFFFF")), 2.16, 0.01);
  EXPECT_DOUBLE_EQ(kontrast(hex("#123456"), hex("#ABCDEF")),
                   kontrast(hex("#ABCDEF"), hex("#123456")));
}

// Every pay-group colour reaches 4.5 : 1 on both grounds, darker on light and lighter on
// dark, without turning grey: the strongest channel stays the strongest.
TEST(FarbKontrast, LesbarAufHellUndDunkelBehaeltDenFarbton) {
  const Farbe hell = hex("#E8E8E7"), dunkel = hex("#3C3C3C");
  for (const char* text :
       {"#9C27B0", "#FF9800", "#4CAF50", "#795548", "#FFC107", "#F44336", "#7C4DFF", "#00BCD4"}) {
    const Farbe f = hex(text);
    for (const Farbe& grund : {hell, dunkel}) {
      const Farbe l = lesbarAuf(f, grund);
      EXPECT_GE(kontrast(l, grund), 4.5) << text;
      const auto staerkster = [](const Farbe& c) {
        return c.rot >= c.gruen && c.rot >= c.blau ? 0 : c.gruen >= c.blau ? 1 : 2;
      };
      if (kontrast(f, grund) < 4.5) {
        // Only as far as needed: a little less of the change would not do.
        EXPECT_LT(kontrast(l, grund), 4.6) << text;
        EXPECT_EQ(staerkster(l), staerkster(f)) << text;
      } else {
        EXPECT_EQ(l, f) << text;
      }
    }
    EXPECT_LT(leuchtdichte(lesbarAuf(f, hell)), leuchtdichte(f) + 1e-9) << text;
    EXPECT_GT(leuchtdichte(lesbarAuf(f, dunkel)), leuchtdichte(f) - 1e-9) << text;
  }
  // Readable already: unchanged.
  EXPECT_EQ(lesbarAuf(hex("#1565C0"), hex("#FFFFFF")), hex("#1565C0"));
}

TEST(FarbKontrast, FarbsehschwaecheLaesstRotUndGruenZusammenfallen) {
  const Farbe rot = hex("#D55E00"), gruen = hex("#5E8E00");
  EXPECT_GT(farbAbstand(rot, gruen), 40);
  EXPECT_LT(farbAbstand(deutanSicht(rot), deutanSicht(gruen)), farbAbstand(rot, gruen) / 2);
  EXPECT_LT(farbAbstand(protanSicht(rot), protanSicht(gruen)), farbAbstand(rot, gruen) / 2);
  // Grey stays grey, and blue against yellow survives both.
  EXPECT_LT(farbAbstand(deutanSicht(hex("#808080")), hex("#808080")), 1.0);
  EXPECT_GT(farbAbstand(deutanSicht(hex("#0072B2")), deutanSicht(hex("#E69F00"))), 40);
}

}  // namespace
}  // namespace orvel
