// The program's statement as the spreadsheet export screen makes it: every employer of the
// default user ticked, no period, the save dialog answered at once. One run per process, so
// that its peak memory is the statement's; its floor is bench/abrechnung_boden.c.
//
//   orvel_abrechnung_lauf <ziel.xlsx>     (HOME holds Documents/orveldienste.db)
//
// Prints "abrechnung-ms <n>" (from the click to the written file), "vmhwm-kb <n>" (peak
// resident memory of the process) and "vorher-kb <n>" (resident memory before the click).

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app_zustand.h"
#include "db/connection.h"
#include "reports/export_modul.h"
#include "screens/export/excel_export_state.h"
#include "start.h"
#include "stiller_host.h"

namespace {

long statusKb(const std::string& feld) {
  std::ifstream status("/proc/self/status");
  std::string zeile;
  while (std::getline(status, zeile)) {
    if (zeile.rfind(feld + ":", 0) == 0) return std::stol(zeile.substr(feld.size() + 1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvel;
  if (argc != 2) {
    std::cerr << "Aufruf: orvel_abrechnung_lauf <ziel.xlsx>\n";
    return 2;
  }
  ExportModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_export.so");
  try {
    AppZustand app;
    datenbankVorbereiten(app.database());
    {
      db::Connection c = app.database().openReadOnly();
      app.setAktuelleBenutzerNr(
          c.select("SELECT benutzer_id FROM Benutzer WHERE benutzer_default = 1")
              .at(0)
              .integer("benutzer_id"));
    }
    StillerHost host(argv[1]);
    ExcelExportState seite(host, app);
    for (std::size_t i = 0; i < seite.gemeindeAnzahl(); ++i) seite.setGemeindeChecked(i, true);
    // The module is loaded with the first export of a session; it is not the statement's cost.
    ExportModul::laden();
    const long vorher = statusKb("VmRSS");
    const auto beginn = std::chrono::steady_clock::now();
    seite.datenExportieren();
    const auto ende = std::chrono::steady_clock::now();
    if (host.meldung.rfind("Excel-Datei nach ", 0) != 0) {
      std::cerr << host.meldung << "\n";
      return 1;
    }
    std::printf("abrechnung-ms %.1f\n",
                std::chrono::duration<double, std::milli>(ende - beginn).count());
    std::printf("vmhwm-kb %ld\n", statusKb("VmHWM"));
    std::printf("vorher-kb %ld\n", vorher);
  } catch (const std::exception& fehler) {
    std::cerr << fehler.what() << "\n";
    return 1;
  }
  return 0;
}
