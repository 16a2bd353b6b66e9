#pragma once

namespace orvel {

// German texts in the toolkit's own widgets (context menus, calendar, file chooser) whatever
// the desktop language; numbers the libraries write into files keep the C decimal point.
// Call after the toolkit's own initialisation, which sets the desktop's locale.
void deutscheSprache();

}  // namespace orvel
