#include "screens/export/export_state_base.h"

#include <utility>

#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/fehler_grund.h"
#include "screens/kalender/kalender_export_state.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

template <class Screen>
ExportStateBase<Screen>::ExportStateBase(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _benutzer(app.database()), _export(app.database()) {}

template <class Screen>
void ExportStateBase<Screen>::_ladeAlles() {
  getBenutzerData();
  getGemeindeData();
  getData();
}

template <class Screen>
void ExportStateBase<Screen>::getBenutzerData() {
  try {
    std::vector<daten::Benutzer> zeilen;
    if (_app.aktuelleBenutzerNr()) zeilen = _benutzer.fuerExport(*_app.aktuelleBenutzerNr());
    _benutzerListe = std::move(zeilen);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Der Benutzer konnte nicht geladen werden. " + fehlerGrund(fehler));
  }
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::getGemeindeData() {
  try {
    std::vector<daten::ExportGemeinde> zeilen;
    if (_app.aktuelleBenutzerNr())
      zeilen = Screen::gemeindenLaden(_export, *_app.aktuelleBenutzerNr());
    _gemeindeListe = std::move(zeilen);
    _gemeindeChecked.assign(_gemeindeListe.size(), false);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Dienstgeber konnten nicht geladen werden. " + fehlerGrund(fehler));
  }
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::getData() {
  try {
    std::vector<daten::ExportDienst> zeilen;
    if (_app.aktuelleBenutzerNr())
      zeilen = Screen::diensteLaden(_export, *_app.aktuelleBenutzerNr());
    _dienstListe = std::move(zeilen);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Diensteinsätze konnten nicht geladen werden. " + fehlerGrund(fehler));
  }
  _host.redraw();
}

template <class Screen>
std::string ExportStateBase<Screen>::titel() const {
  return hatDaten() ? Screen::kTitel : Screen::kTitelOhneDaten;
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerName() const {
  return _benutzerListe.empty() ? "" : _benutzerListe.front().name.value_or("");
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerStrasse() const {
  return _benutzerListe.empty() ? "" : _benutzerListe.front().strasse.value_or("");
}

template <class Screen>
std::string ExportStateBase<Screen>::benutzerOrt() const {
  return _benutzerListe.empty() ? "" : _benutzerListe.front().ort.value_or("");
}

template <class Screen>
std::string ExportStateBase<Screen>::gemeindeName(std::size_t index) const {
  if (index >= _gemeindeListe.size()) return "";
  return _gemeindeListe[index].name.value_or("");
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
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::setDatumBis(std::optional<std::int64_t> millis) {
  _datumBis = millis;
  _host.redraw();
}

template class ExportStateBase<ExcelExportState>;
template class ExportStateBase<PdfWendholmExportState>;
template class ExportStateBase<KalenderExportState>;

}  // namespace orvel
