#pragma once

#include <gtk/gtk.h>

namespace orvel {

// Start-up benchmark: with ORVEL_BENCH_EXIT_AFTER_FIRST_FRAME=1 in the environment, once the
// shown window has been drawn and its frame finished, prints to standard output
//   first-frame-ms <milliseconds since the process started>
//   cpu-ms <processor time used so far, user and system>
//   vmhwm-kb <peak resident memory so far>
// and quits the application. Without the variable it does nothing.
void benchHookAfterShow(GtkWindow* window);

}  // namespace orvel
