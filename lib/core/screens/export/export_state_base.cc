#include "screens/export/export_state_base.h"

#include <utility>

#include "daten/stundensatz_verlauf.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/fehler_grund.h"
#include "screens/kalender/kalender_export_state.h"
#include "util/deutsche_datumsformate.h"
#include "util/geld.h"
#include "util/zeit.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

template <class Screen>
ExportStateBase<Screen>::ExportStateBase(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _benutzer(app.database()), _export(app.database()) {
  _aenderungen = app.database().changes().subscribe(
      [this](const daten::Change& aenderung) { _datenGeaendert(aenderung); });
}

template <class Screen>
void ExportStateBase<Screen>::_datenGeaendert(const daten::Change& aenderung) {
  if (aenderung.touches(daten::Table::Benutzer)) getBenutzerData();
  if (aenderung.touches(daten::Table::Gemeinde) || aenderung.touches(daten::Table::Dienste) ||
      aenderung.touches(daten::Table::EntgeltTabelle)) {
    // The ticks stay on the employers that are still there.
    std::vector<std::int64_t> angehakt;
    for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
      if (gemeindeChecked(i)) angehakt.push_back(_gemeindeListe[i].gemeindeId);
    }
    getGemeindeData();
    for (std::size_t i = 0; i < _gemeindeListe.size() && i < _gemeindeChecked.size(); ++i) {
      for (std::int64_t id : angehakt) {
        if (_gemeindeListe[i].gemeindeId == id) _gemeindeChecked[i] = true;
      }
    }
    getData();
  } else if (aenderung.touches(daten::Table::StundenSaetze)) {
    // The rate-change notice reads the history when it is shown.
    _host.redraw();
  }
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

template <class Screen>
std::optional<std::string> ExportStateBase<Screen>::satzWechselHinweis() const {
  if (!_app.aktuelleBenutzerNr() || _benutzerListe.empty()) return std::nullopt;
  std::vector<daten::SatzAb> verlauf;
  try {
    verlauf = daten::StundenSatzVerlauf(_app.database()).verlauf(*_app.aktuelleBenutzerNr());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const auto tag = [](std::optional<std::int64_t> millis) -> std::optional<std::int64_t> {
    if (!millis) return std::nullopt;
    const auto zeit = fromEpochMillis(*millis);
    if (!zeit) return std::nullopt;
    return zeit->year * std::int64_t{10000} + zeit->month * 100 + zeit->day;
  };
  const std::optional<std::int64_t> von = tag(_datumVon), bis = tag(_datumBis);
  const auto satzText = [](std::optional<double> satz) {
    return satz ? Geld::ausEuro(*satz).text() : std::string("kein Satz");
  };
  for (std::size_t i = 1; i < verlauf.size(); ++i) {
    const daten::SatzAb& neu = verlauf[i];
    const std::optional<double> alt = verlauf[i - 1].satz;
    // A change counts when the period holds a day before it and the day itself.
    if ((von && *von >= neu.gueltigAb) || (bis && *bis < neu.gueltigAb) || alt == neu.satz) {
      continue;
    }
    const std::string ab = convertRawDateZumDatumMitPunkt(neu.gueltigAb);
    const std::optional<double> zelle = _benutzerListe.front().stundenSatz;
    return "Im gewählten Zeitraum ändert sich der Stundensatz: vor dem " + ab + " galten " +
           satzText(alt) + ", ab dem " + ab + " gelten " + satzText(neu.satz) +
           ". Die Abrechnung hat eine Zelle für den Satz und rechnet alle Dienste mit " +
           satzText(zelle) + ".";
  }
  return std::nullopt;
}

template class ExportStateBase<ExcelExportState>;
template class ExportStateBase<PdfWendholmExportState>;
template class ExportStateBase<KalenderExportState>;

}  // namespace orvel
