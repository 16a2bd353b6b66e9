// The two exports as the screens run them: the statement workbook of one employer with 10,000
// entries through ExcelExportState (entry query, workbook, file), and the PDF form of twelve
// employers through PdfService and DateiExport (tallies, layout, file). The save dialog is
// answered at once by a host of our own. Besides, opening the spreadsheet export screen on the
// largest database.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "assets.h"
#include "daten/benutzer_repository.h"
#include "daten/export_repository.h"
#include "db/connection.h"
#include "screens/export/datei_export.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_service.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "start.h"
#include "stiller_host.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

constexpr std::int64_t kEintraege = 10'000;

// A home folder of its own below TMPDIR with a copy of a generated database as the program's
// database; the program finds it through HOME as it always does.
fs::path eigenesZuhause(const std::string& name, const char* variable) {
  const char* quelle = std::getenv(variable);
  if (quelle == nullptr) throw std::runtime_error(std::string(variable) + " fehlt (bench/run)");
  if (const char* daten = std::getenv("ORVEL_BENCH_DATA_DIR")) setDatenVerzeichnis(daten);
  const fs::path zuhause = fs::temp_directory_path() / ("orvel_bench_" + name);
  fs::remove_all(zuhause);
  fs::create_directories(zuhause / "Documents");
  fs::create_directories(zuhause / ".config");
  setenv("HOME", zuhause.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (zuhause / ".config").c_str(), 1);
  fs::copy_file(quelle, daten::Database::inDocumentsFolder().path());
  // As at every start of the program: a database of an earlier version gets today's indexes.
  datenbankVorbereiten(daten::Database::inDocumentsFolder());
  return zuhause;
}

std::int64_t vorgabeBenutzer(db::Connection& c) {
  return c.select("SELECT benutzer_id FROM Benutzer WHERE benutzer_default = 1")
      .at(0)
      .integer("benutzer_id");
}

std::int64_t vorgabeGemeinde(db::Connection& c) {
  return c.select("SELECT gemeinde_id FROM Gemeinde WHERE gemeindedefault = 1")
      .at(0)
      .integer("gemeinde_id");
}

void waehle(ExcelExportState& state, const std::string& name) {
  for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
    if (state.gemeindeName(i) == name) state.setGemeindeChecked(i, true);
  }
}

void tabellenExport(benchmark::State& state) {
  fs::path zuhause;
  std::string gemeindeName;
  AppZustand app;
  try {
    zuhause = eigenesZuhause("xlsx", "ORVEL_BENCH_DB_100000");
    db::Connection c = daten::Database::inDocumentsFolder().open();
    app.setAktuelleBenutzerNr(vorgabeBenutzer(c));
    const std::int64_t gemeinde = vorgabeGemeinde(c);
    gemeindeName =
        c.select("SELECT name FROM Gemeinde WHERE gemeinde_id = " + std::to_string(gemeinde))[0]
            .text("name");
    // The first 10,000 of the default employer's entries stay, the same ones that
    // xlsx_kern_10000 and the XlsxWriter peer write.
    const std::string paar = " WHERE benutzer_id = " + std::to_string(*app.aktuelleBenutzerNr()) +
                             " AND gemeinde_id = " + std::to_string(gemeinde);
    c.execute("DELETE FROM Dienste" + paar +
              " AND dienste_id NOT IN (SELECT dienste_id FROM Dienste" + paar +
              " ORDER BY datum_von LIMIT " + std::to_string(kEintraege) + ")");
    if (c.select("SELECT count(*) AS n FROM Dienste" + paar)[0].integer("n") != kEintraege) {
      state.SkipWithError("weniger als 10.000 Dienste beim Vorgabe-Dienstgeber");
      return;
    }
  } catch (const std::exception& fehler) {
    state.SkipWithError(fehler.what());
    return;
  }

  StillerHost host(zuhause / "abrechnung.xlsx");
  ExcelExportState seite(host, app);
  waehle(seite, gemeindeName);
  for (auto _ : state) {
    seite.datenExportieren();
  }
  if (host.meldung.rfind("Excel-Datei nach ", 0) != 0) state.SkipWithError(host.meldung.c_str());
  fs::remove_all(zuhause);
}

// The form of every employer over the user's whole history, without a period: the largest
// form the screen can ask for (the default user holds nine in ten of all entries).
void pdfExport(benchmark::State& state, int anzahl) {
  fs::path zuhause;
  AppZustand app;
  daten::ExportRepository daten(app.database());
  std::vector<daten::Benutzer> benutzer;
  std::vector<daten::ExportGemeinde> gemeinden;
  std::vector<daten::ExportDienst> eintraege;
  try {
    const std::string variable = "ORVEL_BENCH_DB_" + std::to_string(anzahl);
    zuhause = eigenesZuhause("pdf", variable.c_str());
    db::Connection c = daten::Database::inDocumentsFolder().open();
    const std::int64_t nr = vorgabeBenutzer(c);
    // The lists the PDF export screen would hold for the default user.
    benutzer = daten::BenutzerRepository(app.database()).fuerExport(nr);
    gemeinden = PdfWendholmExportState::gemeindenLaden(daten, nr);
    eintraege = PdfWendholmExportState::diensteLaden(daten, nr);
  } catch (const std::exception& fehler) {
    state.SkipWithError(fehler.what());
    return;
  }
  if (gemeinden.size() != 12) {
    state.SkipWithError("der Vorgabe-Benutzer hat nicht bei 12 Dienstgebern Dienste");
    return;
  }
  const std::vector<bool> alle(gemeinden.size(), true);
  StillerHost host(zuhause / "mitteilung.pdf");
  DateiExport datei(host);
  for (auto _ : state) {
    datei.speichern(DateiExport::pdf("mitteilung.pdf"), [&](Progress&) {
      return DateiExport::ausBytes(PdfService().createContent(eintraege, benutzer, gemeinden, alle,
                                                              std::nullopt, std::nullopt, daten,
                                                              app.uhr().zeitpunkt()));
    });
  }
  if (host.meldung.rfind("PDF-Datei in ", 0) != 0) state.SkipWithError(host.meldung.c_str());
  fs::remove_all(zuhause);
}

// The three queries the spreadsheet export screen runs when it opens; the last one reads every
// entry of the user only to learn whether there is any.
void exportSeiteOeffnen(benchmark::State& state) {
  fs::path zuhause;
  AppZustand app;
  try {
    zuhause = eigenesZuhause("oeffnen", "ORVEL_BENCH_DB_100000");
    db::Connection c = daten::Database::inDocumentsFolder().open();
    app.setAktuelleBenutzerNr(vorgabeBenutzer(c));
  } catch (const std::exception& fehler) {
    state.SkipWithError(fehler.what());
    return;
  }
  StillerHost host(zuhause / "unbenutzt");
  for (auto _ : state) {
    ExcelExportState seite(host, app);
    benchmark::DoNotOptimize(seite.hatDaten());
  }
  fs::remove_all(zuhause);
}

[[maybe_unused]] const auto* const tabelle =
    benchmark::RegisterBenchmark("xlsx_export_10000", tabellenExport)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();
[[maybe_unused]] const auto* const pdf =
    benchmark::RegisterBenchmark("pdf_export_12", pdfExport, 20'000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();
[[maybe_unused]] const auto* const pdfGross =
    benchmark::RegisterBenchmark("pdf_export_12_100000", pdfExport, 100'000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();
[[maybe_unused]] const auto* const pdfSehrGross =
    benchmark::RegisterBenchmark("pdf_export_12_500000", pdfExport, 500'000)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();
[[maybe_unused]] const auto* const oeffnen =
    benchmark::RegisterBenchmark("exportseite_oeffnen_100000", exportSeiteOeffnen)
        -> Unit(benchmark::kMillisecond) -> Iterations(1) -> UseRealTime();

}  // namespace
}  // namespace orvel
