#pragma once

#include "screens/screen_host.h"
#include "sicherung/sicherungs_oberflaeche.h"

namespace orvel {

// The backup actions' dialogs and messages on a screen's host. The host has to outlive what
// is made from it (the screen's state holds both).
SicherungsOberflaeche sicherungAmHost(ScreenHost& host);

}  // namespace orvel
