// Statement workbook of one employer with 10,000 entries: building the workbook and writing the
// file, without the database query and without any screen. Its peer is bench/xlsxwriter_peer.py,
// which writes the same structure from the same rows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "reports/abrechnung.h"
#include "reports/xlsx_schreiber.h"
#include "util/kilometer.h"

namespace fs = std::filesystem;

namespace orvel {
namespace {

constexpr int kEintraege = 10'000;

struct Vorlage {
  daten::Benutzer benutzer;
  daten::ExportGemeinde gemeinde;
  std::vector<daten::AbrechnungsDienst> eintraege;
};

// The default user's entries for the default employer from the generated database.
Vorlage laden(const std::string& pfad) {
  db::Connection c = db::Connection::open(pfad);
  Vorlage v;
  const auto b = c.select("SELECT * FROM Benutzer WHERE benutzer_default = 1 LIMIT 1");
  const auto g = c.select("SELECT * FROM Gemeinde WHERE gemeindedefault = 1 LIMIT 1");
  if (b.empty() || g.empty()) throw std::runtime_error("keine Vorgabe-Zeilen in " + pfad);
  v.benutzer.benutzerId = b[0].integer("benutzer_id");
  v.benutzer.name = b[0].optText("name");
  v.benutzer.strasse = b[0].optText("strasse");
  v.benutzer.ort = b[0].optText("ort");
  v.benutzer.pruefung = b[0].optText("pruefung");
  v.benutzer.stundenSatz = b[0].optReal("stundenSatz");
  v.gemeinde.gemeindeId = g[0].integer("gemeinde_id");
  v.gemeinde.name = g[0].text("name");
  v.gemeinde.vereinbarung = g[0].optText("vereinbarung");
  const auto rows = c.select(
      "SELECT e.artDesDienstes, e.gruppe, e.stundenFaktor, d.datum_von, d.datum_bis, "
      "d.bemerkung, d.km FROM Dienste d JOIN EntgeltTabelle e ON d.entgelt_id = e.entgelt_id "
      "WHERE d.benutzer_id = ? AND d.gemeinde_id = ? ORDER BY d.datum_von LIMIT ?",
      {v.benutzer.benutzerId, v.gemeinde.gemeindeId, std::int64_t{kEintraege}});
  for (const auto& r : rows) {
    v.eintraege.push_back({r.text("artDesDienstes"), r.text("gruppe"), r.optReal("stundenFaktor"),
                           r.integer("datum_von"), r.integer("datum_bis"), r.optText("bemerkung"),
                           Kilometer::aus(r.optText("km"))});
  }
  return v;
}

void tabellenExport(benchmark::State& state) {
  const char* pfad = std::getenv("ORVEL_BENCH_DB_100000");
  if (pfad == nullptr) {
    state.SkipWithError("ORVEL_BENCH_DB_100000 nennt keine Datenbank (bench/run setzt sie)");
    return;
  }
  const Vorlage v = laden(pfad);
  if (v.eintraege.size() != kEintraege) {
    state.SkipWithError("weniger als 10.000 Dienste beim Vorgabe-Dienstgeber");
    return;
  }
  const fs::path ziel = fs::temp_directory_path() / "orvel_bench_abrechnung.xlsx";
  for (auto _ : state) {
    Arbeitsmappe mappe = abrechnungErstellen(
        v.benutzer, {v.gemeinde}, [&](const daten::ExportGemeinde&) { return v.eintraege; }, 2025);
    XlsxSchreiber::schreiben(mappe, ziel);
  }
  fs::remove(ziel);
}

[[maybe_unused]] const auto* const registriert =
    benchmark::RegisterBenchmark("xlsx_kern_10000", tabellenExport) -> Unit(benchmark::kMillisecond)
        -> Iterations(1) -> UseRealTime();

}  // namespace
}  // namespace orvel
