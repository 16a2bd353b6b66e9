#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/benutzer.h"
#include "daten/benutzer_repository.h"
#include "daten/export_repository.h"
#include "screens/export/datei_export.h"
#include "screens/screen_host.h"

namespace orvel {

// What the spreadsheet and the PDF export screens share: the app's current user, the
// employers for which that user has entries, one check box per employer, the optional period
// and the three result lists.
// The entry list holds at most the user's first entry: enough to know whether there is any.
//
// Each query that completes replaces its list; a failed query leaves its list as it was and
// says so in a short message.
//
// Screen provides kTitelOhneDaten, kTitel, and gemeindenLaden and diensteLaden, which read
// its employers and its entries of a user through the ExportRepository.
template <class Screen>
class ExportStateBase {
 public:
  static constexpr const char* kKeineDaten = "-- Meldung --\nKeine Daten vorhanden!";
  static constexpr const char* kFuer = "für:";
  static constexpr const char* kAnDienstgeber = "an Dienstgeber(n)/Kirchengemeinde(n):";
  static constexpr const char* kExportAb = "Export ab Datum:";
  static constexpr const char* kExportBis = "Export bis Datum:";
  static constexpr const char* kDatenExportieren = "Daten exportieren";
  static constexpr const char* kKeinDienstgeber = "Es wurde kein Dienstgeber ausgewählt.";

  ExportStateBase(const ExportStateBase&) = delete;
  ExportStateBase& operator=(const ExportStateBase&) = delete;

  // The result lists.
  const std::vector<daten::Benutzer>& benutzerListe() const { return _benutzerListe; }
  const std::vector<daten::ExportGemeinde>& gemeindeListe() const { return _gemeindeListe; }
  const std::vector<daten::ExportDienst>& dienstListe() const { return _dienstListe; }

  // Each runs its one read for the app's current user and redraws; without a current user
  // there is nothing to show and the list becomes empty.
  void getBenutzerData();
  void getGemeindeData();
  void getData();

  // ---- what the screen shows
  // False: only the title and kKeineDaten.
  bool hatDaten() const { return !_dienstListe.empty(); }
  std::string titel() const;
  // The user block under kFuer; empty texts while no user row is loaded.
  std::string benutzerName() const;
  std::string benutzerStrasse() const;
  std::string benutzerOrt() const;

  std::size_t gemeindeAnzahl() const { return _gemeindeListe.size(); }
  std::string gemeindeName(std::size_t index) const;
  // Unchecked while the flags have not been set up for this row yet.
  bool gemeindeChecked(std::size_t index) const;
  const std::vector<bool>& gemeindeCheckedListe() const { return _gemeindeChecked; }

  // Milliseconds since the epoch; none while the field is empty. The period is whole days:
  // from the first day's 00:00 to the last millisecond of the last day.
  std::optional<std::int64_t> datumVon() const { return _datumVon; }
  std::optional<std::int64_t> datumBis() const { return _datumBis; }
  // "5. März 2024"; empty while the field is empty.
  std::string datumVonText() const;
  std::string datumBisText() const;
  // When a service of the chosen period was earned at another rate than today's, a sentence
  // that names the rate of each stretch of the history holding services of the period: the
  // statement prices every service at the rate of its day.
  // Worked out when the user, the period or the data changes, not at every redraw.
  const std::optional<std::string>& satzWechselHinweis() const { return _satzWechsel; }

  // While an export of this screen is made or written; "Daten exportieren" waits meanwhile.
  bool exportLaeuft() const { return _datei.laeuft(); }

  // ---- user actions
  // The check box in front of an employer.
  void setGemeindeChecked(std::size_t index, bool wert);
  // A tap on the employer's name.
  void toggleGemeinde(std::size_t index);
  // A value picked in, or cleared from, "Export ab Datum:" and "Export bis Datum:".
  void setDatumVon(std::optional<std::int64_t> millis);
  void setDatumBis(std::optional<std::int64_t> millis);

 protected:
  ExportStateBase(ScreenHost& host, AppZustand& app);
  ~ExportStateBase() = default;

  // The three queries, in the order the screen starts them when it opens.
  void _ladeAlles();
  bool _dienstgeberGewaehlt() const;
  // The save dialog's suggestion: the document, the ticked employers and the period.
  std::string _dateiVorschlag(const std::string& art, const std::string& endung) const;

  ScreenHost& _host;
  AppZustand& _app;
  daten::BenutzerRepository _benutzer;
  daten::ExportRepository _export;
  DateiExport _datei{_host};

  std::vector<bool> _gemeindeChecked;
  std::optional<std::int64_t> _datumVon;
  std::optional<std::int64_t> _datumBis;

  std::vector<daten::Benutzer> _benutzerListe;
  std::vector<daten::ExportGemeinde> _gemeindeListe;
  std::vector<daten::ExportDienst> _dienstListe;

 private:
  void _datenGeaendert(const daten::Change& aenderung);
  void _ladeSatzWechsel();
  std::optional<std::string> _berechneSatzWechsel() const;
  std::optional<std::string> _satzWechsel;
  Subscription _aenderungen;
};

}  // namespace orvel
