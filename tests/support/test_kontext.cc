/*
 * Points the program at the source tree's assets, then builds a context and prepares its database
 * for use.
 */
#include "test_kontext.h"

#include "assets.h"
#include "start.h"
#include "test_home.h"

namespace orvel::test {

std::unique_ptr<AppZustand> frischerKontext(const std::string& name) {
  setDatenVerzeichnis(ORVEL_SOURCE_DIR);
  auto kontext = std::make_unique<AppZustand>(freshDir(name));
  datenbankVorbereiten(kontext->database());
  return kontext;
}

}  // namespace orvel::test
