#pragma once

namespace orvel {

// Installs the app's style sheet once for the whole screen.
void installiereStil();

}  // namespace orvel
