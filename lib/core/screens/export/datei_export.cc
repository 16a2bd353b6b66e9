#include "screens/export/datei_export.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "screens/fehler_grund.h"

namespace orvel {

DateiExport::Inhalt DateiExport::ausBytes(std::vector<unsigned char> bytes) {
  return [bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes))](
             AtomareDatei& datei) { datei.inhalt(*bytes); };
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

void DateiExport::speichern(const Art& art, const std::function<Inhalt()>& erstellen,
                            std::function<void(const std::string& pfad)> gespeichert) {
  speichern(art, erstellen, std::move(gespeichert), {});
}

void DateiExport::speichern(const Art& art, const std::function<Inhalt()>& erstellen,
                            std::function<void(const std::string& pfad)> gespeichert,
                            Verbuchen verbuchen) {
  Inhalt inhalt;
  try {
    inhalt = erstellen();
  } catch (const std::exception& fehler) {
    _host.showSnackBar(art.nichtErstellt(fehler));
    return;
  }

  ScreenHost* host = &_host;
  _host.chooseSavePath(
      kDialogTitel, art.dateiName,
      [art, inhalt = std::move(inhalt), lebt = _alive.watch(), host,
       gespeichert = std::move(gespeichert), verbuchen = std::move(verbuchen),
       merken = _alive.wrap([this](const std::string& pfad) { _letzteDatei = pfad; })](
          std::optional<std::string> pfad) {
        if (!pfad) {
          if (lebt.alive()) host->showSnackBar(art.abbruch);
          return;
        }
        try {
          AtomareDatei datei(*pfad);
          inhalt(datei);
          datei.uebernehmen();
        } catch (const std::exception& fehler) {
          if (lebt.alive()) host->showSnackBar(art.nichtGespeichert(fehler));
          return;
        }
        const std::string vermerk = verbuchen ? verbuchen(*pfad) : std::string();
        if (!lebt.alive()) return;
        merken(*pfad);
        if (gespeichert) gespeichert(*pfad);
        host->showSnackBarWithAction(art.gespeichert(*pfad) + vermerk,
                                     {kOeffnen, [host, lebt, datei = *pfad] {
                                        if (!lebt.alive()) return;
                                        host->openFile(datei, [host, lebt](auto fehler) {
                                          if (fehler && lebt.alive()) {
                                            host->showSnackBar(kNichtGeoeffnet + *fehler);
                                          }
                                        });
                                      }});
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
