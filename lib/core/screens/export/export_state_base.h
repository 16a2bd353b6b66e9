#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/row.h"
#include "screens/screen_host.h"

namespace orvel {

// What the spreadsheet and the PDF export screens share: the current user, the employers
// for which that user has entries, one check box per employer, the optional period and
// the three result lists.
//
// The result lists belong to the screen class, not to one screen: Screen (the derived
// class) gets its own set, which starts empty, is shown by every new screen of that class
// until its own queries are done, and is replaced by each query that completes. A failed
// query leaves its list as it was and says so in a short message.
//
// Screen provides kTitelOhneDaten, kTitel, gemeindeAnweisung(benutzerNr) and
// datenAnweisung(benutzerNr).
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
  // The button of the message after a saved export, and what it says when that fails.
  static constexpr const char* kOeffnen = "Öffnen";
  static constexpr const char* kNichtGeoeffnet = "Die Datei konnte nicht geöffnet werden: ";

  ExportStateBase(const ExportStateBase&) = delete;
  ExportStateBase& operator=(const ExportStateBase&) = delete;

  static std::string benutzerAnweisung(std::int64_t benutzerNr);

  // The class-wide result lists.
  static const db::Rows& excelBenutzerList() { return _excelBenutzerList; }
  static const db::Rows& excelGemeindeList() { return _excelGemeindeList; }
  static const db::Rows& excelList() { return _excelList; }

  // Each runs its one statement for aktuelleBenutzerNr and redraws; without a current
  // user there is nothing to show and the list becomes empty.
  void getBenutzerData();
  void getGemeindeData();
  void getData();

  // ---- what the screen shows
  // False: only the title and kKeineDaten.
  bool hatDaten() const { return !_excelList.empty(); }
  std::string titel() const;
  // The user block under kFuer; empty texts while no user row is loaded.
  std::string benutzerName() const;
  std::string benutzerStrasse() const;
  std::string benutzerOrt() const;

  std::size_t gemeindeAnzahl() const { return _excelGemeindeList.size(); }
  std::string gemeindeName(std::size_t index) const;
  // Unchecked while the flags have not been set up for this row yet.
  bool gemeindeChecked(std::size_t index) const;
  const std::vector<bool>& gemeindeCheckedListe() const { return _gemeindeChecked; }

  // Milliseconds since the epoch; none while the field is empty.
  std::optional<std::int64_t> datumVon() const { return _datumVon; }
  std::optional<std::int64_t> datumBis() const { return _datumBis; }
  // "5. März 2024 14:30"; empty while the field is empty.
  std::string datumVonText() const;
  std::string datumBisText() const;
  // The bounds as they go into the entry statements: "" or "AND datum_von >= <ms>".
  const std::string& sqlVon() const { return _sqlVon; }
  const std::string& sqlBis() const { return _sqlBis; }

  // ---- user actions
  // The check box in front of an employer.
  void setGemeindeChecked(std::size_t index, bool wert);
  // A tap on the employer's name.
  void toggleGemeinde(std::size_t index);
  // A value picked in, or cleared from, "Export ab Datum:" and "Export bis Datum:".
  void setDatumVon(std::optional<std::int64_t> millis);
  void setDatumBis(std::optional<std::int64_t> millis);

 protected:
  explicit ExportStateBase(ScreenHost& host);
  ~ExportStateBase() = default;

  // The three queries, in the order the screen starts them when it opens.
  void _ladeAlles();
  bool _dienstgeberGewaehlt() const;
  // The short German reason of a failure, to follow a sentence that says what failed.
  static std::string _grund(const std::exception& fehler);
  // The message after a file was saved, with kOeffnen to open it in the desktop's program.
  static void _meldeGespeichert(ScreenHost* host, std::weak_ptr<int> lebt,
                                const std::string& meldung, const std::string& pfad);

  ScreenHost& _host;
  // Dialogs may answer after the screen has closed and its host is gone. Their callbacks
  // hold a weak reference to this and touch the host only while it is alive.
  std::shared_ptr<int> _lebendig = std::make_shared<int>(0);

  std::vector<bool> _gemeindeChecked;
  std::optional<std::int64_t> _datumVon;
  std::optional<std::int64_t> _datumBis;
  std::string _sqlVon;
  std::string _sqlBis;

  static inline db::Rows _excelBenutzerList;
  static inline db::Rows _excelGemeindeList;
  static inline db::Rows _excelList;

 private:
  std::string _benutzerText(const char* spalte) const;
};

}  // namespace orvel
