#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "assets.h"
#include "fake_host.h"
#include "fixture_db.h"
#include "test_home.h"
#include "util/zeit.h"

namespace orvel::test {

// A calendar file of tests/kalender as its bytes.
inline std::string kalenderDatei(const std::string& name) {
  std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/tests/kalender/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Local time in milliseconds.
inline std::int64_t lokalMs(int jahr, int monat, int tag, int stunde = 0, int minute = 0) {
  return toEpochMillis({jahr, monat, tag, stunde, minute, 0, 0});
}

// One musician's master data in a database of its own, with her as the current user; two
// databases built alike hold the same names.
struct KalenderStammdaten {
  // The migrations read their scripts from the source tree; set before the host opens it.
  bool _assets = (setDatenVerzeichnis(ORVEL_SOURCE_DIR), true);
  FakeHost host;
  std::int64_t benutzer = 0, marien = 0, birkenfeld = 0, abendmahl = 0, gottesdienst = 0, probe = 0;

  explicit KalenderStammdaten(const std::string& name) : host(freshDir(name)) {
    auto c = host.app.database().open();
    benutzer = fuegeBenutzerEin(c, "Kantorin");
    marien = fuegeGemeindeEin(c, "St. Marien");
    birkenfeld = fuegeGemeindeEin(c, "Ev. Kirche Birkenfeld");
    abendmahl = fuegeEntgeltEin(c, "A", "Gottesdienst mit Abendmahl", 3.0);
    gottesdienst = fuegeEntgeltEin(c, "B", "Gottesdienst", 2.5);
    probe = fuegeEntgeltEin(c, "V", "Chorprobe", 2.0);
    host.app.setAktuelleBenutzerNr(benutzer);
  }
};

}  // namespace orvel::test
