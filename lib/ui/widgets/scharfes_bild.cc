/*
 * Loads picture files into Cairo surfaces that hold size times skala pixels and carry skala as
 * their device scale, and recolours such surfaces. The two loaders turn read errors into a null
 * surface; eingefaerbt dereferences its picture, so a caller has to check for null in between.
 */
#include "widgets/scharfes_bild.h"

#include <gdkmm/general.h>

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

Cairo::RefPtr<Cairo::Surface> alsFlaeche(const Glib::RefPtr<Gdk::Pixbuf>& bild, int skala) {
  cairo_surface_t* flaeche = gdk_cairo_surface_create_from_pixbuf(bild->gobj(), skala, nullptr);
  // The true hands over the reference that the C call returned; with false the wrapper would take
  // another one and the surface would leak.
  return Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(flaeche, true));
}

}  // namespace

Cairo::RefPtr<Cairo::Surface> scharfesBild(const std::string& datei, int breite, int hoehe,
                                           bool seitenverhaeltnis, int skala) {
  skala = std::max(skala, 1);
  try {
    return alsFlaeche(
        Gdk::Pixbuf::create_from_file(datei, breite * skala, hoehe * skala, seitenverhaeltnis),
        skala);
  } catch (const Glib::Error&) {
    return {};
  }
}

Cairo::RefPtr<Cairo::Surface> eingefaerbt(const Cairo::RefPtr<Cairo::Surface>& bild,
                                          const Gdk::RGBA& farbe) {
  cairo_surface_t* quelle = bild->cobj();
  double skalaX = 1;
  double skalaY = 1;
  cairo_surface_get_device_scale(quelle, &skalaX, &skalaY);
  // These sizes are in device pixels and exist for image surfaces only, so the picture has to be
  // one.
  auto flaeche =
      Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, cairo_image_surface_get_width(quelle),
                                  cairo_image_surface_get_height(quelle));
  // Without the copied scale a picture of 48 pixels at scale 2 would show at 48 points instead of
  // 24.
  cairo_surface_set_device_scale(flaeche->cobj(), skalaX, skalaY);
  auto cr = Cairo::Context::create(flaeche);
  cr->set_source_rgba(farbe.get_red(), farbe.get_green(), farbe.get_blue(), farbe.get_alpha());
  // The mask takes only the picture's opacity: a half-opaque pixel gets the colour at half
  // strength.
  cr->mask(bild, 0, 0);
  return flaeche;
}

Cairo::RefPtr<Cairo::Surface> rundesBild(const std::string& datei, int d, int skala) {
  skala = std::max(skala, 1);
  const int pixel = d * skala;
  Glib::RefPtr<Gdk::Pixbuf> quelle;
  try {
    // Read at the size it is shown, its shorter side at the circle's diameter: a photo is not
    // decoded whole for a picture of 100 pixels (JPEG even scales while it decodes).
    int breite = 0;
    int hoehe = 0;
    if (gdk_pixbuf_get_file_info(datei.c_str(), &breite, &hoehe) == nullptr || breite <= 0 ||
        hoehe <= 0) {
      return {};
    }
    // For d = 50 and skala = 2 a photo of 4000 × 3000 gives 100 / 3000, so it is read at 133 ×
    // 100.
    const double faktor = static_cast<double>(pixel) / std::min(breite, hoehe);
    if (faktor < 1) {
      // The lower bound keeps both sides at least as long as the diameter after rounding. The
      // proportions are already worked out, so the loader is told not to adjust them.
      quelle = Gdk::Pixbuf::create_from_file(
          datei, std::max(pixel, static_cast<int>(std::lround(breite * faktor))),
          std::max(pixel, static_cast<int>(std::lround(hoehe * faktor))), false);
    } else {
      // A picture too small for the circle is read as it is and enlarged only after the crop.
      quelle = Gdk::Pixbuf::create_from_file(datei);
    }
  } catch (const Glib::Error&) {
    return {};
  }
  const int seite = std::min(quelle->get_width(), quelle->get_height());
  // The centred square, for 133 × 100 starting at x = 16. It shares the pixels of quelle rather
  // than copying them.
  auto quadrat = Gdk::Pixbuf::create_subpixbuf(quelle, (quelle->get_width() - seite) / 2,
                                               (quelle->get_height() - seite) / 2, seite, seite);
  auto skaliert = seite == pixel ? quadrat : quadrat->scale_simple(pixel, pixel, Gdk::INTERP_HYPER);
  auto flaeche = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, pixel, pixel);
  cairo_surface_set_device_scale(flaeche->cobj(), skala, skala);
  auto cr = Cairo::Context::create(flaeche);
  // The device scale is already set, so the circle is given in points.
  cr->arc(d / 2.0, d / 2.0, d / 2.0, 0, 2 * G_PI);
  cr->clip();
  // Cancels the device scale, so one pixel of the picture falls on one pixel of the surface
  // without resampling. The clip was set before and keeps its size.
  cr->scale(1.0 / skala, 1.0 / skala);
  Gdk::Cairo::set_source_pixbuf(cr, skaliert, 0, 0);
  cr->paint();
  return flaeche;
}

}  // namespace orvel
