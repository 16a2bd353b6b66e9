#include "sprache.h"

#include <glib.h>

#include <clocale>
#include <initializer_list>

namespace orvel {

void deutscheSprache() {
  // LANGUAGE wins over the locale for message catalogues, but only while the locale is not
  // "C": the locale has to be German as well.
  g_setenv("LANGUAGE", "de_DE:de", TRUE);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) break;
  }
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace orvel
