#include "screens/export/datei_export.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "screens/fehler_grund.h"

namespace orvel {

DateiExport::Inhalt DateiExport::ausBytes(std::vector<unsigned char> bytes) {
  return [bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes))](
             AtomareDatei& datei, Progress&) { datei.inhalt(*bytes); };
}

DateiExport::Art DateiExport::pdf(std::string dateiName) {
  return {std::move(dateiName), "Abbruch",
          [](const std::string& pfad) { return "PDF-Datei in " + pfad + " gespeichert."; },
          [](const std::exception& e) { return "Das PDF wurde nicht erstellt: " + fehlerGrund(e); },
          [](const std::exception& e) {
            return std::string("Die PDF-Datei wurde nicht gespeichert: ") + e.what();
          }};
}

DateiExport::DateiExport(ScreenHost& host) : _host(host) {}

DateiExport::~DateiExport() {
  // Nobody is left to ask where the content would go.
  if (_erstellung) _erstellung->cancel();
}

void DateiExport::speichern(const Art& art, Erstellen erstellen,
                            std::function<void(const std::string& pfad)> gespeichert,
                            Verbuchen verbuchen) {
  auto inhalt = std::make_shared<Inhalt>();
  auto progress = std::make_shared<Progress>();
  _erstellung = progress;
  ++_laeufe;
  // The screen shows that its export runs (its button waits meanwhile).
  _host.redraw();
  _host.runOnWorker({kErstellen,
                     [erstellen = std::move(erstellen), inhalt](Progress& p) {
                       *inhalt = erstellen(p);
                       // Pressed while the last of it was made: no dialog opens for it.
                       p.check();
                     },
                     _alive.wrap([this, art, inhalt, progress, gespeichert = std::move(gespeichert),
                                  verbuchen = std::move(verbuchen)](std::exception_ptr fehler) {
                       if (_erstellung == progress) _erstellung.reset();
                       --_laeufe;
                       _host.redraw();
                       if (Progress::isCancellation(fehler)) {
                         _host.showSnackBar(art.abbruch);
                         return;
                       }
                       if (fehler) {
                         try {
                           std::rethrow_exception(fehler);
                         } catch (const std::exception& e) {
                           _host.showSnackBar(art.nichtErstellt(e));
                         } catch (...) {
                           _host.showSnackBar(art.nichtErstellt(std::runtime_error("?")));
                         }
                         return;
                       }
                       _fragenUndSchreiben(art, *inhalt, gespeichert, verbuchen);
                     }),
                     progress});
}

void DateiExport::_fragenUndSchreiben(const Art& art, Inhalt inhalt,
                                      std::function<void(const std::string& pfad)> gespeichert,
                                      Verbuchen verbuchen) {
  ScreenHost* host = &_host;
  _host.chooseSavePath(
      kDialogTitel, art.dateiName,
      [art, inhalt = std::move(inhalt), lebt = _alive.watch(), host,
       gespeichert = std::move(gespeichert), verbuchen = std::move(verbuchen),
       merken = _alive.wrap([this](const std::string& pfad) { _letzteDatei = pfad; }),
       laeufe = _alive.wrap([this](int n) {
         _laeufe += n;
         _host.redraw();
       })](std::optional<std::string> pfad) {
        if (!pfad) {
          if (lebt.alive()) host->showSnackBar(art.abbruch);
          return;
        }
        auto schreiben = [inhalt, ziel = *pfad](Progress& progress) {
          AtomareDatei datei(ziel);
          inhalt(datei, progress);
          // A cancel while the library wrote: the temporary file goes with `datei`.
          progress.check();
          datei.uebernehmen();
        };
        if (!lebt.alive()) {
          // The screen and its host are gone: the file is written all the same, here.
          Progress ohneFenster;
          try {
            schreiben(ohneFenster);
          } catch (const std::exception&) {
            return;
          }
          if (verbuchen) verbuchen(*pfad);
          return;
        }
        laeufe(1);
        host->runOnWorker({kSchreiben,
                           std::move(schreiben),
                           [art, lebt, host, gespeichert, verbuchen, merken, laeufe,
                            pfad = *pfad](std::exception_ptr fehler) {
                             laeufe(-1);
                             const std::string vermerk =
                                 fehler == nullptr && verbuchen ? verbuchen(pfad) : std::string();
                             if (!lebt.alive()) return;
                             if (Progress::isCancellation(fehler)) {
                               host->showSnackBar(art.abbruch);
                               return;
                             }
                             if (fehler) {
                               try {
                                 std::rethrow_exception(fehler);
                               } catch (const std::exception& e) {
                                 host->showSnackBar(art.nichtGespeichert(e));
                               } catch (...) {
                                 host->showSnackBar(art.nichtGespeichert(std::runtime_error("?")));
                               }
                               return;
                             }
                             merken(pfad);
                             if (gespeichert) gespeichert(pfad);
                             host->showSnackBarWithAction(
                                 art.gespeichert(pfad) + vermerk,
                                 {kOeffnen, [host, lebt, datei = pfad] {
                                    if (!lebt.alive()) return;
                                    host->openFile(datei, [host, lebt](auto fehler) {
                                      if (fehler && lebt.alive()) {
                                        host->showSnackBar(kNichtGeoeffnet + *fehler);
                                      }
                                    });
                                  }});
                           },
                           {}});
      });
}

void DateiExport::drucken() {
  if (!_letzteDatei) return;
  ScreenHost* host = &_host;
  const std::string titel = std::filesystem::path(*_letzteDatei).filename().string();
  _host.printPdf(*_letzteDatei, titel, _alive.wrap([host](const PrintResult& ergebnis) {
    if (ergebnis.cancelled) return;
    if (ergebnis.error) {
      host->showSnackBar(kNichtGedruckt + *ergebnis.error);
    } else {
      host->showSnackBar("Das PDF wurde an „" + ergebnis.printer + "“ gesendet.");
    }
  }));
}

}  // namespace orvel
