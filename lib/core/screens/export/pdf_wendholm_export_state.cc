#include "screens/export/pdf_wendholm_export_state.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "screens/export/pdf_service.h"

namespace orvel {

std::string PdfWendholmExportState::gemeindeAnweisung(std::int64_t benutzerNr) {
  return "SELECT DISTINCT g.name, g.name AS GemeindeName, g.gemeindedefault, g.gemeinde_id, "
         "g.vereinbarung, g.taetigseit, g.km\n"
         "          FROM Gemeinde AS g, Benutzer AS b, Dienste as d\n"
         "          WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n            AND d.benutzer_id = b.benutzer_id"
         "\n            AND d.gemeinde_id = g.gemeinde_id";
}

std::string PdfWendholmExportState::datenAnweisung(std::int64_t benutzerNr) {
  return "SELECT b.benutzer_id, b.name AS NutzerName, b.nachname, b.vorname, b.ort AS "
         "NutzerOrt, b.strasse AS NutzerStrasse, \n"
         "            b.pruefungsjahr,\n"
         "            \n"
         "            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis, \n"
         "            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id, g.km,\n"
         "            e.artDesDienstes AS Dienstart, e.gruppe\n"
         "            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e\n"
         "            WHERE b.benutzer_id = " +
         std::to_string(benutzerNr) +
         "\n              AND d.benutzer_id = b.benutzer_id"
         "\n              AND d.entgelt_id  = e.entgelt_id"
         "\n              AND d.gemeinde_id = g.gemeinde_id";
}

PdfWendholmExportState::PdfWendholmExportState(ScreenHost& host) : ExportStateBase(host) {
  _ladeAlles();
}

void PdfWendholmExportState::datenExportieren() {
  if (!_dienstgeberGewaehlt()) {
    _host.showSnackBar(kKeinDienstgeber);
    return;
  }
  if (_datumVon && _datumBis && *_datumBis < *_datumVon) {
    _host.showSnackBar(kZeitraumUngueltig);
    return;
  }
  std::weak_ptr<int> lebt = _lebendig;
  ScreenHost* host = &_host;
  auto pfad = std::make_shared<std::optional<std::string>>();
  PdfService().createContent(
      _excelList, _excelBenutzerList, _excelGemeindeList, _gemeindeChecked, _sqlVon, _sqlBis,
      _datumVon, _datumBis, _host,
      [lebt, host, pfad](std::optional<std::string> text) {
        if (!text || lebt.expired()) return;
        if (*pfad) {
          _meldeGespeichert(host, lebt, *text, **pfad);
        } else {
          host->showSnackBar(*text);
        }
      },
      [this, lebt, pfad](const std::string& gespeichert) {
        *pfad = gespeichert;
        if (lebt.expired()) return;
        _letztePdf = gespeichert;
        _host.redraw();
      });
}

void PdfWendholmExportState::drucken() {
  if (!_letztePdf) return;
  std::weak_ptr<int> lebt = _lebendig;
  ScreenHost* host = &_host;
  const std::string datei = std::filesystem::path(*_letztePdf).filename().string();
  _host.printPdf(*_letztePdf, datei, [lebt, host](const PrintResult& ergebnis) {
    if (lebt.expired() || ergebnis.cancelled) return;
    if (ergebnis.error) {
      host->showSnackBar(kNichtGedruckt + *ergebnis.error);
    } else {
      host->showSnackBar("Das PDF wurde an „" + ergebnis.printer + "“ gesendet.");
    }
  });
}

}  // namespace orvel
