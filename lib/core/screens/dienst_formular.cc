#include "screens/dienst_formular.h"

#include "kirchenjahr/kirchenjahr.h"
#include "screens/app_texte.h"
#include "util/deutsche_datumsformate.h"
#include "util/zeit.h"

namespace orvel {

std::string DienstFormular::dienstBeginnText() const {
  return _dienstBeginn ? langesDatumMitZeit(*_dienstBeginn) : std::string();
}

std::string DienstFormular::dienstEndeText() const {
  return _dienstEnde ? langesDatumMitZeit(*_dienstEnde) : std::string();
}

std::string DienstFormular::kirchenjahrText(const std::vector<daten::Gemeinde>& gemeinden) const {
  if (!_dienstBeginn || !_gemeindeNr) return {};
  for (const daten::Gemeinde& g : gemeinden) {
    if (g.gemeindeId != *_gemeindeNr) continue;
    const std::optional<LocalDateTime> beginn = fromEpochMillis(*_dienstBeginn);
    if (!beginn) return {};
    return std::string(kirchenjahr::kirchenjahrTag(g.tradition, *beginn).value_or(""));
  }
  return {};
}

bool DienstFormular::pruefen() {
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  return !_beginnValidator && !_endeValidator;
}

void DienstFormular::validatorenLoeschen() {
  _beginnValidator.reset();
  _endeValidator.reset();
}

daten::Dienst DienstFormular::dienst(const DienstTermin& termin) const {
  daten::Dienst dienst;
  dienst.gemeindeId = _gemeindeNr;
  dienst.entgeltId = _entgeltNr;
  dienst.datumVon = termin.von;
  dienst.datumBis = termin.bis;
  dienst.stundenGenau = termin.bis - termin.von;
  dienst.km = _kmText;
  dienst.bemerkung = _bemerkungText;
  return dienst;
}

std::string DienstFormular::entgeltText(const daten::Entgelt& entgelt) {
  return entgelt.gruppe.value_or("") + " | " + entgelt.artDesDienstes.value_or("");
}

}  // namespace orvel
