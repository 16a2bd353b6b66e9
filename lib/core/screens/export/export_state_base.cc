#include "screens/export/export_state_base.h"

#include <utility>

#include "daten/stundensatz_verlauf.h"
#include "screens/export/datei_vorschlag.h"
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
  }
  // Services, rates and the user's own rate decide the rate notice.
  _ladeSatzWechsel();
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::_ladeAlles() {
  getBenutzerData();
  getGemeindeData();
  getData();
  _ladeSatzWechsel();
  _host.redraw();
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
  return _datumVon ? langesDatum(*fromEpochMillis(*_datumVon)) : "";
}

template <class Screen>
std::string ExportStateBase<Screen>::datumBisText() const {
  return _datumBis ? langesDatum(*fromEpochMillis(*_datumBis)) : "";
}

template <class Screen>
void ExportStateBase<Screen>::setDatumVon(std::optional<std::int64_t> millis) {
  // Periods are whole days, as a person reads "01.12.–31.12.": the time of day the picker
  // brought along does not count.
  _datumVon = millis ? std::optional<std::int64_t>(tagesAnfang(*millis)) : std::nullopt;
  _ladeSatzWechsel();
  _host.redraw();
}

template <class Screen>
void ExportStateBase<Screen>::setDatumBis(std::optional<std::int64_t> millis) {
  _datumBis = millis ? std::optional<std::int64_t>(tagesEnde(*millis)) : std::nullopt;
  _ladeSatzWechsel();
  _host.redraw();
}

template <class Screen>
std::string ExportStateBase<Screen>::_dateiVorschlag(const std::string& art,
                                                     const std::string& endung) const {
  std::vector<std::string> namen;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (gemeindeChecked(i)) namen.push_back(_gemeindeListe[i].name.value_or(""));
  }
  return exportDateiVorschlag(art, namen, _datumVon, _datumBis, endung);
}

template <class Screen>
void ExportStateBase<Screen>::_ladeSatzWechsel() {
  _satzWechsel = _berechneSatzWechsel();
}

template <class Screen>
std::optional<std::string> ExportStateBase<Screen>::_berechneSatzWechsel() const {
  if (!_app.aktuelleBenutzerNr() || _benutzerListe.empty()) return std::nullopt;
  const std::int64_t benutzerNr = *_app.aktuelleBenutzerNr();
  try {
    const std::vector<daten::SatzAb> abschnitte =
        daten::satzAbschnitte(daten::StundenSatzVerlauf(_app.database()).verlauf(benutzerNr),
                              _benutzerListe.front().stundenSatz);
    const auto mitternacht = [](std::int64_t tag) {
      return toEpochMillis({static_cast<int>(tag / 10000), static_cast<int>(tag / 100 % 100),
                            static_cast<int>(tag % 100)});
    };
    const LocalDateTime heute = _app.uhr().jetzt();
    const std::optional<double> heutigerSatz = daten::satzAm(
        abschnitte, heute.year * std::int64_t{10000} + heute.month * 100 + heute.day, {});
    // The stretches of the history in which a service of the period begins.
    std::vector<std::size_t> benutzt;
    bool andererSatz = false;
    for (std::size_t i = 0; i < abschnitte.size(); ++i) {
      std::optional<std::int64_t> ab, vor;
      if (abschnitte[i].gueltigAb > 0) ab = mitternacht(abschnitte[i].gueltigAb);
      if (i + 1 < abschnitte.size()) vor = mitternacht(abschnitte[i + 1].gueltigAb);
      if (_datumVon && (!ab || *ab < *_datumVon)) ab = _datumVon;
      if (_datumBis && (!vor || *vor > *_datumBis + 1)) vor = *_datumBis + 1;
      if (ab && vor && *ab >= *vor) continue;
      if (!_export.hatDienstZwischen(benutzerNr, ab, vor)) continue;
      benutzt.push_back(i);
      if (abschnitte[i].satz != heutigerSatz) andererSatz = true;
    }
    if (!andererSatz) return std::nullopt;
    const auto satzText = [](std::optional<double> satz) {
      return satz ? Geld::ausEuro(*satz).text() : std::string("kein Satz");
    };
    // The day before the next stretch begins.
    const auto letzterTag = [&](std::size_t i) {
      const auto tag = fromEpochMillis(mitternacht(abschnitte[i + 1].gueltigAb) - 1);
      return convertRawDateZumDatumMitPunkt(tag->year * std::int64_t{10000} + tag->month * 100 +
                                            tag->day);
    };
    std::string text = "Die Dienste werden mit dem Stundensatz ihres Tages berechnet: ";
    // The last one named applies "ab" its first day on, as far as the period reaches; the one
    // valid since always needs no first day.
    for (std::size_t k = 0; k < benutzt.size(); ++k) {
      const std::size_t i = benutzt[k];
      const bool letzter = k + 1 == benutzt.size() && (k > 0 || i + 1 == abschnitte.size());
      if (k > 0) text += ", ";
      text += satzText(abschnitte[i].satz);
      if (letzter) {
        if (abschnitte[i].gueltigAb > 0) {
          text += " ab " + convertRawDateZumDatumMitPunkt(abschnitte[i].gueltigAb);
        }
      } else if (abschnitte[i].gueltigAb == 0) {
        text += " bis " + letzterTag(i);
      } else {
        text += " vom " + convertRawDateZumDatumMitPunkt(abschnitte[i].gueltigAb) + " bis " +
                letzterTag(i);
      }
    }
    return text + ".";
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

template class ExportStateBase<ExcelExportState>;
template class ExportStateBase<PdfWendholmExportState>;
template class ExportStateBase<KalenderExportState>;

}  // namespace orvel
