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
  std::vector<kalender::KalenderEintrag> ergebnis;
  const auto benutzer = _app.aktuelleBenutzerNr();
  if (!benutzer) return ergebnis;
  const bool alle = !_dienstgeberGewaehlt();
  daten::KalenderRepository kalender(_app.database());
  for (std::size_t i = 0; i < _gemeindeListe.size(); ++i) {
    if (!alle && !gemeindeChecked(i)) continue;
    for (const daten::KalenderExportDienst& d :
         kalender.exportDienste(*benutzer, _gemeindeListe[i].gemeindeId, _datumVon, _datumBis)) {
      std::string ort = d.gemeindeName;
      for (const std::string* teil : {&d.strasse, &d.ort}) {
        if (!teil->empty()) ort += (ort.empty() ? "" : ", ") + *teil;
      }
      const std::string_view tagName =
          kirchenjahr::kirchenjahrTagText(_gemeindeListe[i].tradition, d.datumVon);
      ergebnis.push_back({kalender::KalenderExport::uidFuer(*benutzer, d.diensteId), d.dienstart,
                          ort, kalender::KalenderExport::beschreibung(tagName, d.bemerkung, d.km),
                          d.datumVon, d.datumBis});
    }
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
  _datei.speichern(art(), [this] {
    const std::string text = kalender::KalenderExport::ics(eintraege(), _app.uhr().jetztMs());
    return DateiExport::ausBytes(std::vector<unsigned char>(text.begin(), text.end()));
  });
}

}  // namespace orvel
