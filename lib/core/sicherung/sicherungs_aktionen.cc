#include "sicherung/sicherungs_aktionen.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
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

void SicherungsAktionen::_imHintergrund(WorkerJob job) {
  if (_oberflaeche.imHintergrund) {
    _oberflaeche.imHintergrund(std::move(job));
  } else {
    runAtOnce(std::move(job));
  }
}

namespace {

std::string grundVon(const std::exception_ptr& fehler) {
  try {
    std::rethrow_exception(fehler);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unerwarteter Fehler.";
  }
}

}  // namespace

void SicherungsAktionen::wiederherstellen(const std::string& datei) {
  if (const auto& grund = _app.database().writesBlocked()) {
    _fehler(std::string(kNichtWiederhergestellt) + *grund);
    return;
  }
  struct Bestaende {
    daten::Bestand sicherung, aktuell;
  };
  auto bestaende = std::make_shared<Bestaende>();
  _imHintergrund({kWirdGeprueft,
                  [datei, bestaende, database = _app.database().forWorker()](Progress& progress) {
                    bestaende->sicherung = Wiederherstellung::pruefe(datei);
                    progress.check();
                    bestaende->aktuell = Wiederherstellung::aktuellerBestand(*database);
                  },
                  _alive.wrap([this, datei, bestaende](std::exception_ptr fehler) {
                    if (Progress::isCancellation(fehler)) return;
                    if (fehler) {
                      _fehler(std::string(kNichtWiederhergestellt) + grundVon(fehler));
                      return;
                    }
                    const std::string text = frageText(sicherungsDatum(datei, _app.uhr()),
                                                       bestaende->sicherung, bestaende->aktuell);
                    _oberflaeche.fragen(kWiederherstellenTitel, text,
                                        {kAbbrechen, kWiederherstellen}, [this, datei](int knopf) {
                                          if (knopf == 1) _stelleWiederHer(datei);
                                        });
                  }),
                  {}});
}

void SicherungsAktionen::_stelleWiederHer(const std::string& datei) {
  daten::Database& live = _app.database();
  if (const auto& grund = live.writesBlocked()) {
    _fehler(std::string(kNichtWiederhergestellt) + *grund);
    return;
  }
  // The screens take no writes until the restore is done; it writes through a Database of
  // its own on the worker, whose announcement comes back here.
  live.blockWrites(kSchreibenGesperrt);
  struct Ergebnis {
    fs::path vorher;
    std::optional<daten::Change> aenderung;
  };
  auto ergebnis = std::make_shared<Ergebnis>();
  _imHintergrund(
      {kWirdWiederhergestellt,
       [datei, ergebnis, database = live.forWorker(), ordner = sicherungsOrdner(),
        jetzt = _app.uhr().jetzt(), haltepunkt = haltepunkt](Progress& progress) {
         const Subscription gemeldet = database->changes().subscribe(
             [ergebnis](const daten::Change& c) { ergebnis->aenderung = c; });
         ergebnis->vorher = Wiederherstellung::stelleWiederHer(
             datei, *database, ordner, jetzt, [&](Wiederherstellung::Schritt schritt) {
               if (haltepunkt) haltepunkt(schritt);
               // Until the commit "Abbrechen" rolls everything back.
               if (schritt != Wiederherstellung::Schritt::uebernommen) progress.check();
             });
       },
       [&live, ergebnis,
        melden = _alive.wrap([this](const std::exception_ptr& fehler, const fs::path& vorher) {
          if (Progress::isCancellation(fehler)) {
            _fehler(kAbgebrochen);
          } else if (fehler) {
            _fehler(std::string(kNichtWiederhergestellt) + grundVon(fehler));
          } else {
            _oberflaeche.melden(std::string(kWiederhergestellt) +
                                " Die bisherigen Daten liegen in „" + vorher.filename().string() +
                                "“.");
            if (!_app.einstellungen().werte().abgleichOrdner.empty()) _frageAbgleich();
          }
        })](std::exception_ptr fehler) {
         // Also when the screen closed meanwhile: the writes are free again, and every open
         // screen loads the new data before the message has the last word.
         live.allowWrites();
         if (ergebnis->aenderung) live.changes().notify(*ergebnis->aenderung);
         melden(fehler, ergebnis->vorher);
       },
       {}});
}

// The restored state has already gone out as a snapshot, which only adds; taking it over
// on the others also removes there what the restore removed here.
void SicherungsAktionen::_frageAbgleich() {
  _oberflaeche.fragen(kAbgleichTitel, kAbgleichFrage, {kNichtUebernehmen, kUebernehmen},
                      _alive.wrap([this](int knopf) {
                        if (knopf != 1) return;
                        try {
                          _app.abgleich().wiederhergestelltenStandSenden(_app.database());
                        } catch (const std::exception& e) {
                          _fehler(std::string(kNichtUebernommen) + e.what());
                        }
                      }));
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
