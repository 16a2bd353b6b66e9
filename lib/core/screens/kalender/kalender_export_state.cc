#include "screens/kalender/kalender_export_state.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "daten/kalender_repository.h"
#include "kalender/kalender_export.h"
#include "kirchenjahr/kirchenjahr.h"
#include "screens/fehler_grund.h"
#include "util/zeit.h"

namespace orvel {

KalenderExportState::KalenderExportState(ScreenHost& host, AppZustand& app)
    : ExportStateBase(host, app) {
  _ladeAlles();
}

std::vector<kalender::KalenderEintrag> KalenderExportState::eintraege() const {
  const auto benutzer = _app.aktuelleBenutzerNr();
  if (!benutzer) return {};
  Progress progress;
  return eintraege(_app.database(), *benutzer, _gewaehlte(), _datumVon, _datumBis, progress);
}

std::vector<daten::ExportGemeinde> KalenderExportState::_gewaehlte() const {
  const bool alle = !_dienstgeberGewaehlt();
  std::vector<daten::ExportGemeinde> gewaehlt;
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (alle || gemeindeChecked(i)) gewaehlt.push_back(_gemeindeListe[i]);
  }
  return gewaehlt;
}

std::vector<kalender::KalenderEintrag> KalenderExportState::eintraege(
    daten::Database& database, std::int64_t benutzer,
    const std::vector<daten::ExportGemeinde>& gemeinden, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis, Progress& progress) {
  std::vector<kalender::KalenderEintrag> ergebnis;
  daten::KalenderRepository kalender(database);
  progress.setTotal(static_cast<std::int64_t>(gemeinden.size()));
  for (const daten::ExportGemeinde& gemeinde : gemeinden) {
    progress.check();
    for (const daten::KalenderExportDienst& d :
         kalender.exportDienste(benutzer, gemeinde.gemeindeId, von, bis)) {
      std::string ort = d.gemeindeName;
      for (const std::string* teil : {&d.strasse, &d.ort}) {
        if (!teil->empty()) ort += (ort.empty() ? "" : ", ") + *teil;
      }
      const std::string_view tagName =
          kirchenjahr::kirchenjahrTagText(gemeinde.tradition, d.datumVon);
      ergebnis.push_back({kalender::KalenderExport::uidFuer(benutzer, d.diensteId), d.dienstart,
                          ort, kalender::KalenderExport::beschreibung(tagName, d.bemerkung, d.km),
                          d.datumVon, d.datumBis});
    }
    progress.advance();
  }
  std::stable_sort(ergebnis.begin(), ergebnis.end(),
                   [](const auto& a, const auto& b) { return a.beginnMs < b.beginnMs; });
  return ergebnis;
}

DateiExport::Art KalenderExportState::art() {
  return {kDateiName, kAbbruch,
          [](const std::string& pfad) { return "Kalenderdatei nach " + pfad + " gespeichert."; },
          [](const std::exception& fehler) {
            return "Export abgebrochen: Die Diensteinsätze konnten nicht gelesen werden. " +
                   fehlerGrund(fehler);
          },
          [](const std::exception& fehler) {
            return std::string("Die Kalenderdatei konnte nicht gespeichert werden: ") +
                   fehler.what();
          }};
}

void KalenderExportState::datenExportieren() {
  const auto benutzer = _app.aktuelleBenutzerNr();
  _datei.speichern(art(), [benutzer, gemeinden = _gewaehlte(), von = _datumVon, bis = _datumBis,
                           jetzt = _app.uhr().jetztMs(),
                           database = _app.database().forWorker()](Progress& progress) {
    const auto liste = benutzer ? eintraege(*database, *benutzer, gemeinden, von, bis, progress)
                                : std::vector<kalender::KalenderEintrag>{};
    const std::string text = kalender::KalenderExport::ics(liste, jetzt);
    progress.check();
    return DateiExport::ausBytes(std::vector<unsigned char>(text.begin(), text.end()));
  });
}

}  // namespace orvel
