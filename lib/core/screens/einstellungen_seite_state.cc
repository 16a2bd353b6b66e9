#include "screens/einstellungen_seite_state.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "daten/sicherung_abfragen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "reports/freibetrag_jahr.h"
#include "sicherung/sicherungs_datei.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_zahlen.h"
#include "util/geld.h"
#include "util/zeit.h"

namespace fs = std::filesystem;

namespace orvel {

EinstellungenSeiteState::EinstellungenSeiteState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _freibetragJahr(app.uhr().jahr()) {
  _ladeSicherungen();
  // A restore leaves the copy of the previous data in the folder.
  _aenderungen = app.database().changes().subscribe([this](const daten::Change& aenderung) {
    if (!aenderung.everything()) return;
    _ladeSicherungen();
    _host.redraw();
  });
}

void EinstellungenSeiteState::_aendere(const std::function<void(Einstellungen&)>& aenderung) {
  if (auto fehler = _app.einstellungen().aendern(aenderung)) _host.showSnackBar(*fehler);
  _host.redraw();
}

std::vector<int> EinstellungenSeiteState::freibetragJahre() const {
  std::vector<int> jahre;
  const int bis = std::max(_app.uhr().jahr(), 2020) + 2;
  for (int jahr = 2020; jahr <= bis; ++jahr) jahre.push_back(jahr);
  return jahre;
}

void EinstellungenSeiteState::waehleFreibetragJahr(int jahr) {
  _freibetragJahr = jahr;
  _host.redraw();
}

std::string EinstellungenSeiteState::freibetragText() const {
  const std::optional<Geld> betrag = freibetragFuer(_freibetragJahr, _app.einstellungen().werte());
  return betrag ? betrag->zahlText() : std::string();
}

bool EinstellungenSeiteState::freibetragVomProgramm() const {
  return _app.einstellungen().werte().freibetraege.count(_freibetragJahr) == 0;
}

void EinstellungenSeiteState::setzeFreibetrag(const std::string& text) {
  const int jahr = _freibetragJahr;
  if (text.find_first_not_of(' ') == std::string::npos) {
    if (!freibetragVomProgramm())
      _aendere([jahr](Einstellungen& e) { e.freibetraege.erase(jahr); });
    return;
  }
  const std::optional<Geld> betrag = Geld::ausEingabe(text);
  if (!betrag) {
    _host.showSnackBar("„" + text + "“ ist kein Betrag. Der Freibetrag bleibt, wie er war.");
    return;
  }
  _aendere([jahr, betrag](Einstellungen& e) {
    // The program's own amount needs no entry of its own.
    if (*betrag == gesetzlicherFreibetrag(jahr)) {
      e.freibetraege.erase(jahr);
    } else {
      e.freibetraege[jahr] = *betrag;
    }
  });
}

void EinstellungenSeiteState::setAutomatisch(bool an) {
  if (an == automatisch()) return;
  _aendere([an](Einstellungen& e) { e.automatischeSicherung = an; });
}

void EinstellungenSeiteState::ordnerWaehlen() {
  _host.chooseFolder(kOrdnerTitel, ordner(), [this](std::optional<std::string> gewaehlt) {
    if (!gewaehlt || *gewaehlt == ordner()) return;
    const std::string neu = *gewaehlt;
    if (auto grund = EinstellungenSpeicher::ordnerUngeeignet(neu)) {
      _host.showSnackBarWithAction(*grund, SnackBarAction{SicherungsAktionen::kSchliessen, {}});
      return;
    }
    // The default folder is stored as "none chosen", so it follows a moved documents folder.
    const bool standard = fs::path(neu) == standardSicherungsOrdner(_app.database().path());
    _aendere([&](Einstellungen& e) { e.sicherungsOrdner = standard ? "" : neu; });
    _ladeSicherungen();
    _host.redraw();
  });
}

void EinstellungenSeiteState::wiederherstellen(std::size_t index) {
  if (index >= _sicherungen.size()) return;
  _aktionen.wiederherstellen(_sicherungen[index].pfad);
}

void EinstellungenSeiteState::setThema(Thema thema) {
  if (thema == this->thema()) return;
  _aendere([thema](Einstellungen& e) { e.thema = thema; });
}

void EinstellungenSeiteState::setKirchenjahrVorgabe(kirchenjahr::Tradition tradition) {
  if (tradition == kirchenjahrVorgabe()) return;
  _aendere([tradition](Einstellungen& e) { e.kirchenjahrVorgabe = tradition; });
}

std::string EinstellungenSeiteState::groesseText(std::uintmax_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " Bytes";
  if (bytes < 1000 * 1000) return deutscheZahl(static_cast<double>(bytes) / 1000.0, 1) + " kB";
  return deutscheZahl(static_cast<double>(bytes) / 1e6, 1) + " MB";
}

void EinstellungenSeiteState::_ladeSicherungen() {
  _sicherungen.clear();
  for (const auto& d : sicherungenIn(_app.einstellungen().sicherungsOrdner())) {
    SicherungsZeile zeile;
    zeile.pfad = d.pfad.string();
    LocalDateTime t;
    t.year = d.jahr;
    t.month = d.monat;
    t.day = d.tag;
    zeile.datum = mittleresDatum(t);
    if (!d.uhrzeit.empty()) {
      zeile.datum += ", " + d.uhrzeit.substr(0, 2) + ":" + d.uhrzeit.substr(2, 2) + " (" +
                     kVorWiederherstellung + ")";
    } else if (d.vonHand) {
      zeile.datum += std::string(" (") + kVonHand + ")";
    }
    std::error_code fehler;
    const auto bytes = fs::file_size(d.pfad, fehler);
    zeile.groesse = fehler ? "" : groesseText(bytes);
    try {
      auto c = db::Connection::openReadOnly(zeile.pfad);
      zeile.bestand = SicherungsAktionen::bestandText(daten::zaehleBestand(c));
    } catch (const db::DbError& e) {
      zeile.bestand = std::string(kNichtLesbar) + ": " + e.germanReason();
    }
    _sicherungen.push_back(std::move(zeile));
  }
}

}  // namespace orvel
