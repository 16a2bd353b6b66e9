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

// A round picture of the given diameter in points, cut from the middle of the file.
Cairo::RefPtr<Cairo::Surface> rundesBild(const std::string& datei, int durchmesser, int skala);

}  // namespace orvel
