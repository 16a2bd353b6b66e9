#include "sicherung/sicherungs_aktionen.h"

#include <sys/stat.h>

#include <utility>

#include "sicherung/datensicherung.h"
#include "sicherung/sicherungs_datei.h"
#include "sicherung/sicherungs_fehler.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_zahlen.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

std::string anzahl(std::int64_t n, const char* eins, const char* mehrere) {
  return deutscheZahl(static_cast<double>(n), 0) + " " + (n == 1 ? eins : mehrere);
}

}  // namespace

SicherungsAktionen::SicherungsAktionen(SicherungsOberflaeche oberflaeche, AppZustand& app)
    : sicherungsOrdner([&app] { return app.einstellungen().sicherungsOrdner(); }),
      _oberflaeche(std::move(oberflaeche)),
      _app(app) {}

void SicherungsAktionen::_fehler(const std::string& text) {
  _oberflaeche.meldenMitKnopf(text, kSchliessen);
}

void SicherungsAktionen::erstellen() {
  const LocalDateTime heute = _app.uhr().jetzt();
  _oberflaeche.speicherortWaehlen(kErstellenTitel,
                                  handSicherungsName(heute.year, heute.month, heute.day),
                                  [this](std::optional<std::string> pfad) {
                                    if (!pfad) return;
                                    try {
                                      schreibeSicherung(_app.database(), *pfad);
                                      _oberflaeche.melden(kGespeichert);
                                    } catch (const std::exception& e) {
                                      _fehler(std::string(kNichtGespeichert) + e.what());
                                    }
                                  });
}

void SicherungsAktionen::wiederherstellenAuswaehlen() {
  _oberflaeche.dateiWaehlen(kWiederherstellenTitel, kFilterName, kFilterMuster,
                            [this](std::optional<std::string> pfad) {
                              if (pfad) wiederherstellen(*pfad);
                            });
}

void SicherungsAktionen::wiederherstellen(const std::string& datei) {
  daten::Bestand sicherung;
  try {
    sicherung = Wiederherstellung::pruefe(datei);
  } catch (const std::exception& e) {
    _fehler(std::string(kNichtWiederhergestellt) + e.what());
    return;
  }
  const std::string text = frageText(sicherungsDatum(datei, _app.uhr()), sicherung,
                                     Wiederherstellung::aktuellerBestand(_app.database()));
  _oberflaeche.fragen(
      kWiederherstellenTitel, text, {kAbbrechen, kWiederherstellen}, [this, datei](int knopf) {
        if (knopf != 1) return;
        std::string meldung;
        try {
          // The restore announces that everything was replaced, so that the screens have
          // loaded the new data before the message below has the last word.
          const fs::path vorher = Wiederherstellung::stelleWiederHer(
              datei, _app.database(), sicherungsOrdner(), _app.uhr().jetzt(), haltepunkt);
          meldung = std::string(kWiederhergestellt) + " Die bisherigen Daten liegen in „" +
                    vorher.filename().string() + "“.";
        } catch (const std::exception& e) {
          _fehler(std::string(kNichtWiederhergestellt) + e.what());
          return;
        }
        _oberflaeche.melden(meldung);
      });
}

std::string SicherungsAktionen::bestandText(const daten::Bestand& b) {
  std::string text = anzahl(b.benutzer, "Benutzer", "Benutzer") + ", " +
                     anzahl(b.dienstgeber, "Dienstgeber", "Dienstgeber") + ", " +
                     anzahl(b.verguetungen, "Vergütung", "Vergütungen") + ", " +
                     anzahl(b.dienste, "Diensteinsatz", "Diensteinsätze");
  if (b.letzterDienst) {
    const std::string datum = mittleresDatum(*b.letzterDienst);
    if (!datum.empty()) text += " (letzter Dienst " + datum + ")";
  }
  return text;
}

LocalDateTime SicherungsAktionen::sicherungsDatum(const fs::path& datei, const Uhr& uhr) {
  if (auto d = leseSicherungsName(datei)) {
    LocalDateTime t;
    t.year = d->jahr;
    t.month = d->monat;
    t.day = d->tag;
    return t;
  }
  struct stat info {};
  if (::stat(datei.c_str(), &info) == 0) {
    if (auto t = fromEpochMillis(static_cast<std::int64_t>(info.st_mtime) * 1000)) return *t;
  }
  return uhr.jetzt();
}

std::string SicherungsAktionen::frageText(const LocalDateTime& datum,
                                          const daten::Bestand& sicherung,
                                          const daten::Bestand& aktuell) {
  return "Sicherung vom " + mittleresDatum(datum) + ": " + bestandText(sicherung) +
         ". Aktuell: " + bestandText(aktuell) + ". Wiederherstellen?";
}

}  // namespace orvel
