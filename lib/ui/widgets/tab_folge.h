#pragma once

#include <gtkmm.h>

#include <vector>

namespace orvel {

// Tab and Shift+Tab walk these children of `behaelter` in the given order, the reading order,
// where the toolkit's guess from the geometry goes wrong (a button floating over a list in
// its corner comes after the list, not where its middle happens to lie). Each child may be a
// container whose own controls are walked in between. Once the last one is passed, the focus
// leaves `behaelter` as usual.
void setzeTabFolge(Gtk::Container& behaelter, std::vector<Gtk::Widget*> folge);

}  // namespace orvel
