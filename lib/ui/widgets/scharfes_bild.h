#pragma once

#include <gtkmm.h>

#include <string>

namespace orvel {

// Pictures from files, drawn sharp on screens with more than one device pixel per point: the
// file is scaled to size × skala pixels and handed to GTK as a surface of that device scale,
// instead of a point-sized picture that the toolkit would blow up.

// The file scaled to breite × hoehe points (or fitted into them, keeping its proportions);
// null when unreadable.
Cairo::RefPtr<Cairo::Surface> scharfesBild(const std::string& datei, int breite, int hoehe,
                                           bool seitenverhaeltnis, int skala);

// The picture's shape in one colour, the way symbolic icons are drawn: every pixel keeps its
// opacity and takes the colour. Same size and device scale as the picture.
Cairo::RefPtr<Cairo::Surface> eingefaerbt(const Cairo::RefPtr<Cairo::Surface>& bild,
                                          const Gdk::RGBA& farbe);

// A round picture of the given diameter in points, cut from the middle of the file.
Cairo::RefPtr<Cairo::Surface> rundesBild(const std::string& datei, int durchmesser, int skala);

}  // namespace orvel
