#include "screens/dienst_formular.h"

#include <cmath>

#include "kirchenjahr/kirchenjahr.h"
#include "screens/app_texte.h"
#include "util/deutsche_datumsformate.h"
#include "util/kilometer.h"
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
    return std::string(kirchenjahr::kirchenjahrTagText(g.tradition, *_dienstBeginn));
  }
  return {};
}

void DienstFormular::setDienstBeginn(std::optional<std::int64_t> millis) {
  _dienstBeginn = millis;
  _endeNachfuehren();
}

void DienstFormular::setDienstEnde(std::optional<std::int64_t> millis) {
  _dienstEnde = millis;
  // The end the begin would give keeps following it (a stored service that took it, too).
  _endeVonHand = !millis || millis != _abgeleitetesEnde();
}

void DienstFormular::setStundenVorgabe(std::optional<double> stunden) {
  _stundenVorgabe = stunden;
  _endeNachfuehren();
}

void DienstFormular::zeitenLeeren() {
  _dienstBeginn.reset();
  _dienstEnde.reset();
  _endeVonHand = false;
}

std::optional<std::int64_t> DienstFormular::_abgeleitetesEnde() const {
  if (!_dienstBeginn || !_stundenVorgabe || !(*_stundenVorgabe > 0) || *_stundenVorgabe > 1000) {
    return std::nullopt;
  }
  // Whole minutes, as the fields show and take them.
  return *_dienstBeginn + std::llround(*_stundenVorgabe * 60) * 60'000;
}

void DienstFormular::_endeNachfuehren() {
  if (!_endeVonHand) _dienstEnde = _abgeleitetesEnde();
}

bool DienstFormular::pruefen() {
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  if (_dienstBeginn && _dienstEnde && endeVorBeginn({*_dienstBeginn, *_dienstEnde})) {
    _endeValidator = kDienstendeVorBeginn;
  }
  _kmValidator =
      Kilometer(_kmText).wert() ? std::nullopt : std::optional<std::string>(Kilometer::kKeineZahl);
  return !_beginnValidator && !_endeValidator && !_kmValidator;
}

void DienstFormular::validatorenLoeschen() {
  _beginnValidator.reset();
  _endeValidator.reset();
  _kmValidator.reset();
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
