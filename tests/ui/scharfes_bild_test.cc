#include "widgets/scharfes_bild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui_harness.h"

namespace orvel::test {
namespace {

class RundesBildTest : public UiTest {};

std::uint8_t alpha(const Cairo::RefPtr<Cairo::Surface>& bild, int x, int y) {
  cairo_surface_t* flaeche = bild->cobj();
  cairo_surface_flush(flaeche);
  const unsigned char* daten = cairo_image_surface_get_data(flaeche);
  const int zeile = cairo_image_surface_get_stride(flaeche);
  // ARGB32 in the machine's byte order: alpha is the high byte of each 32-bit pixel.
  return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(daten + y * zeile)[x] >>
                                   24);
}

// The drawer's round pictures are read at the size they are shown, for the window's scale:
// the surface has the circle's pixels, opaque inside and clear in the corners, whether the file
// is a large photo or a small picture.
TEST_F(RundesBildTest, HatDieGezeigteGroesse) {
  struct Fall {
    const char* datei;
    int durchmesser;
    int skala;
  };
  for (const Fall& f : {Fall{"bilder/avatar.jpg", 100, 1}, Fall{"bilder/avatar.jpg", 100, 2},
                        Fall{"bilder/farnel.png", 70, 1}, Fall{"bilder/farnel.png", 70, 3}}) {
    SCOPED_TRACE(std::string(f.datei) + " " + std::to_string(f.skala));
    const auto bild =
        rundesBild(std::string(ORVEL_SOURCE_DIR) + "/" + f.datei, f.durchmesser, f.skala);
    ASSERT_TRUE(bild);
    const int pixel = f.durchmesser * f.skala;
    EXPECT_EQ(cairo_image_surface_get_width(bild->cobj()), pixel);
    EXPECT_EQ(cairo_image_surface_get_height(bild->cobj()), pixel);
    EXPECT_EQ(alpha(bild, 0, 0), 0);
    EXPECT_EQ(alpha(bild, pixel - 1, pixel - 1), 0);
    EXPECT_EQ(alpha(bild, pixel / 2, pixel / 2), 255);
  }
  EXPECT_FALSE(rundesBild(std::string(ORVEL_SOURCE_DIR) + "/gibt/es/nicht.png", 70, 1));
}

}  // namespace
}  // namespace orvel::test
