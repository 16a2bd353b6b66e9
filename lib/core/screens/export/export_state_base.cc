#include "screens/export/export_state_base.h"

#include <utility>

#include "db/connection.h"
#include "db/db_error.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "util/deutsche_datumsformate.h"
#include "vars_und_consts.h"

namespace orvel {

template <class Screen>
ExportStateBase<Screen>::ExportStateBase(ScreenHost& host) : _host(host) {}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerAnweisung(std::int64_t benutzerNr) {
  return "SELECT * \n          FROM Benutzer\n          WHERE benutzer_id = " +
         std::to_string(benutzerNr);
}

template <class Screen>
std::string ExportStateBase<Screen>::_grund(const std::exception& fehler) {
  if (const auto* db = dynamic_cast<const db::DbError*>(&fehler)) return db->germanReason();
  return fehler.what();
}

template <class Screen>
void ExportStateBase<Screen>::_meldeGespeichert(ScreenHost* host, std::weak_ptr<int> lebt,
                                                const std::string& meldung,
                                                const std::string& pfad) {
  host->showSnackBarWithAction(meldung, {kOeffnen, [host, lebt, pfad] {
                                           if (lebt.expired()) return;
                                           host->openFile(pfad, [host, lebt](auto fehler) {
                                             if (fehler && !lebt.expired()) {
                                               host->showSnackBar(kNichtGeoeffnet + *fehler);
                                             }
                                           });
                                         }});
}

template <class Screen>
void ExportStateBase<Screen>::_ladeAlles() {
  getBenutzerData();
  getGemeindeData();
  getData();
}

template <class Screen>
void ExportStateBase<Screen>::getBenutzerData() {
  try {
    db::Rows zeilen;
    if (aktuelleBenutzerNr) {
      zeilen = db::Connection::openDefault().select(benutzerAnweisung(*aktuelleBenutzerNr));
      // The screen shows these as text; a row that holds something else is not taken.
      for (const db::Row& zeile : zeilen) {
        zeile.optText("name");
        zeile.optText("strasse");
        zeile.optText("ort");
      }
    }
    _excelBenutzerList = std::move(zeilen);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Der Benutzer konnte nicht geladen werden. " + _grund(fehler));
  }
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::getGemeindeData() {
  try {
    db::Rows zeilen;
    if (aktuelleBenutzerNr) {
      zeilen = db::Connection::openDefault().select(Screen::gemeindeAnweisung(*aktuelleBenutzerNr));
      for (const db::Row& zeile : zeilen) {
        zeile.integer("gemeinde_id");
        zeile.optText("name");
      }
    }
    _excelGemeindeList = std::move(zeilen);
    _gemeindeChecked.assign(_excelGemeindeList.size(), false);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Dienstgeber konnten nicht geladen werden. " + _grund(fehler));
  }
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::getData() {
  try {
    db::Rows zeilen;
    if (aktuelleBenutzerNr) {
      zeilen = db::Connection::openDefault().select(Screen::datenAnweisung(*aktuelleBenutzerNr));
    }
    _excelList = std::move(zeilen);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Diensteinsätze konnten nicht geladen werden. " + _grund(fehler));
  }
  _host.redraw();
}

template <class Screen>
std::string ExportStateBase<Screen>::titel() const {
  return hatDaten() ? Screen::kTitel : Screen::kTitelOhneDaten;
}

template <class Screen>
std::string ExportStateBase<Screen>::_benutzerText(const char* spalte) const {
  if (_excelBenutzerList.empty()) return "";
  return _excelBenutzerList.front().optText(spalte).value_or("");
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerName() const {
  return _benutzerText("name");
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerStrasse() const {
  return _benutzerText("strasse");
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerOrt() const {
  return _benutzerText("ort");
}

template <class Screen>
std::string ExportStateBase<Screen>::gemeindeName(std::size_t index) const {
  if (index >= _excelGemeindeList.size()) return "";
  return _excelGemeindeList[index].optText("name").value_or("");
}

template <class Screen>
bool ExportStateBase<Screen>::gemeindeChecked(std::size_t index) const {
  return index < _gemeindeChecked.size() && _gemeindeChecked[index];
}

template <class Screen>
void ExportStateBase<Screen>::setGemeindeChecked(std::size_t index, bool wert) {
  if (index >= _gemeindeChecked.size()) return;
  _gemeindeChecked[index] = wert;
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::toggleGemeinde(std::size_t index) {
  if (index >= _gemeindeChecked.size()) return;
  _gemeindeChecked[index] = !_gemeindeChecked[index];
  _host.redraw();
}

template <class Screen>
bool ExportStateBase<Screen>::_dienstgeberGewaehlt() const {
  for (bool gewaehlt : _gemeindeChecked) {
    if (gewaehlt) return true;
  }
  return false;
}

template <class Screen>
std::string ExportStateBase<Screen>::datumVonText() const {
  return _datumVon ? langesDatumMitZeit(*_datumVon) : "";
}

template <class Screen>
std::string ExportStateBase<Screen>::datumBisText() const {
  return _datumBis ? langesDatumMitZeit(*_datumBis) : "";
}

template <class Screen>
void ExportStateBase<Screen>::setDatumVon(std::optional<std::int64_t> millis) {
  _datumVon = millis;
  _sqlVon = millis ? "AND datum_von >= " + std::to_string(*millis) : "";
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::setDatumBis(std::optional<std::int64_t> millis) {
  _datumBis = millis;
  _sqlBis = millis ? "AND datum_bis <= " + std::to_string(*millis) : "";
  _host.redraw();
}

template class ExportStateBase<ExcelExportState>;
template class ExportStateBase<PdfWendholmExportState>;

}  // namespace orvel
