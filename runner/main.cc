#include <glib.h>

#include "my_application.h"
#include "orvel_engine.h"

int main(int argc, char** argv) {
  // Nothing here draws with OpenGL, yet GDK on X11 opens the GL driver to choose its visuals:
  // on a machine without a graphics card that loads Mesa's software renderer with LLVM, more
  // memory and start-up time than the whole program. A value the user set still wins.
  g_setenv("GDK_GL", "disable", FALSE);
  orvel_fonts_load_in_background();
  g_autoptr(MyApplication) app = my_application_new();
  return g_application_run(G_APPLICATION(app), argc, argv);
}
