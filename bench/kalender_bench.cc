// The calendar in both directions as the screens run them: the import preview of a
// 2,000-event plan with weekly repetitions (parse, expand, zones, proposals, the stored
// origins), and the calendar file of 20,000 services (query, events, libical's text). Each
// works on a database of its own in TMPDIR; no dialog opens.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "assets.h"
#include "daten/dienst_repository.h"
#include "db/connection.h"
#include "kalender/kalender_export.h"
#include "screens/kalender/kalender_export_state.h"
#include "screens/kalender/kalender_import_state.h"
#include "stiller_host.h"
#include "util/zeit.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

struct Stammdaten {
  std::int64_t benutzer = 0;
  std::vector<std::int64_t> gemeinden, entgelte;
};

Stammdaten stammdatenAnlegen(AppZustand& app) {
  auto c = app.database().open();
  Stammdaten s;
  c.execute("INSERT INTO Benutzer (name, benutzer_default) VALUES ('Kantorin', 1)");
  s.benutzer = c.lastInsertRowId();
  for (const char* name : {"St. Marien", "St. Jakob", "Friedenskirche", "Kapelle Lindenau"}) {
    c.execute("INSERT INTO Gemeinde (name, ort, gemeindedefault) VALUES (?, 'Lindenau', 0)",
              {std::string(name)});
    s.gemeinden.push_back(c.lastInsertRowId());
  }
  for (const char* art :
       {"Gottesdienst", "Gottesdienst mit Abendmahl", "Trauung", "Beerdigung", "Chorprobe"}) {
    c.execute(
        "INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, entgeltDefault) "
        "VALUES ('A', ?, 2.0, 0)",
        {std::string(art)});
    s.entgelte.push_back(c.lastInsertRowId());
  }
  app.setAktuelleBenutzerNr(s.benutzer);
  return s;
}

// 2,000 events of one year: every tenth repeats weekly for ten weeks, the rest stand alone.
std::string plan() {
  const char* titel[] = {"Gottesdienst", "Gottesdienst mit Abendmahl", "Trauung", "Beerdigung",
                         "Chorprobe"};
  const char* orte[] = {"St. Marien", "St. Jakob", "Friedenskirche", "Kapelle Lindenau"};
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//DE\r\n";
  for (int i = 0; i < 2000; ++i) {
    char beginn[32];
    std::snprintf(beginn, sizeof beginn, "2024%02d%02dT%02d%02d00", i % 12 + 1, i % 28 + 1,
                  8 + i % 11, i % 4 * 15);
    text += "BEGIN:VEVENT\r\nUID:plan-" + std::to_string(i) +
            "@bench\r\nDTSTAMP:20240101T000000Z\r\nDTSTART;TZID=Europe/Berlin:" + beginn +
            "\r\nDURATION:PT1H\r\nSUMMARY:" + titel[i % 5] + "\r\nLOCATION:" + orte[i % 4] +
            "\r\n" + (i % 10 == 0 ? "RRULE:FREQ=WEEKLY;COUNT=10\r\n" : "") + "END:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

fs::path eigenerOrdner(const std::string& name) {
  if (const char* daten = std::getenv("ORVEL_BENCH_DATA_DIR")) setDatenVerzeichnis(daten);
  const fs::path ordner = fs::temp_directory_path() / ("orvel_bench_kalender_" + name);
  fs::remove_all(ordner);
  fs::create_directories(ordner);
  return ordner;
}

void importVorschau(benchmark::State& state) {
  const fs::path ordner = eigenerOrdner("import");
  std::string meldung;
  {
    AppZustand app(ordner);
    stammdatenAnlegen(app);
    StillerHost host;
    KalenderImportState seite(host, app);
    seite.setZeitraum(toEpochMillis({2024, 1, 1}), toEpochMillis({2025, 1, 1}));
    const std::string text = plan();
    for (auto _ : state) {
      seite.textLaden(text);
      benchmark::DoNotOptimize(seite.zeilen().size());
    }
    if (seite.zeilen().size() < 2000) meldung = "zu wenige Termine in der Vorschau";
  }
  if (!meldung.empty()) state.SkipWithError(meldung.c_str());
  fs::remove_all(ordner);
}

void export20000(benchmark::State& state) {
  const fs::path ordner = eigenerOrdner("export");
  std::string meldung;
  {
    AppZustand app(ordner);
    const Stammdaten s = stammdatenAnlegen(app);
    std::vector<daten::Dienst> dienste;
    const std::int64_t anfang = toEpochMillis({2015, 1, 4, 10});
    for (std::int64_t i = 0; i < 20'000; ++i) {
      daten::Dienst d;
      d.benutzerId = s.benutzer;
      d.gemeindeId = s.gemeinden[static_cast<std::size_t>(i) % s.gemeinden.size()];
      d.entgeltId = s.entgelte[static_cast<std::size_t>(i) % s.entgelte.size()];
      d.datumVon = anfang + i * 4 * 3'600'000;
      d.datumBis = *d.datumVon + 3'600'000;
      d.stundenGenau = 3'600'000;
      d.km = "12,5";
      d.bemerkung = "mit Chor";
      dienste.push_back(std::move(d));
    }
    daten::DienstRepository(app.database()).alleEinfuegen(dienste);
    StillerHost host;
    KalenderExportState seite(host, app);
    std::size_t laenge = 0;
    for (auto _ : state) {
      laenge = kalender::KalenderExport::ics(seite.eintraege(), 0).size();
      benchmark::DoNotOptimize(laenge);
    }
    if (laenge < 20'000 * 200) meldung = "die Datei ist zu kurz";
  }
  if (!meldung.empty()) state.SkipWithError(meldung.c_str());
  fs::remove_all(ordner);
}

[[maybe_unused]] const auto* const vorschau =
    benchmark::RegisterBenchmark("kalender_vorschau_2000", importVorschau)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();
[[maybe_unused]] const auto* const ics =
    benchmark::RegisterBenchmark("kalender_export_20000", export20000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();

}  // namespace
}  // namespace orvel
