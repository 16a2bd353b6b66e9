#include "screens/stammdaten/stammdaten_liste_state.h"

#include <exception>
#include <stdexcept>

#include "db/connection.h"
#include "screens/fehler_grund.h"

namespace orvel {

StammdatenListeState::Kasten StammdatenListeState::naechsterKastenZustand(Kasten zustand) {
  switch (zustand) {
    case Kasten::geloescht:
      return Kasten::angehakt;
    case Kasten::angehakt:
      return Kasten::unbestimmt;
    case Kasten::unbestimmt:
      break;
  }
  return Kasten::geloescht;
}

StammdatenListeState::StammdatenListeState(ScreenHost& host, const StammdatenListe& liste)
    : _host(host), _liste(liste) {}

void StammdatenListeState::initState() { _updateList(); }

const StammdatenListeState::Karte& StammdatenListeState::_karte(std::size_t index) const {
  if (index >= _karten.size()) throw std::out_of_range("Keine Karte an dieser Stelle");
  return _karten[index];
}

const db::Row& StammdatenListeState::_zeile(std::size_t index) const { return _karte(index).zeile; }

std::int64_t StammdatenListeState::id(std::size_t index) const { return _karte(index).id; }

const std::string& StammdatenListeState::kartenTitel(std::size_t index) const {
  return _karte(index).titel;
}

const std::string& StammdatenListeState::kartenUntertitel(std::size_t index) const {
  return _karte(index).untertitel;
}

bool StammdatenListeState::istDefault(std::size_t index) const { return _karte(index).istDefault; }

StammdatenListeState::Kasten StammdatenListeState::kastenZustand(std::size_t index) const {
  return istDefault(index) ? Kasten::angehakt : Kasten::geloescht;
}

void StammdatenListeState::_updateList() {
  std::vector<Karte> karten;
  try {
    auto verbindung = db::Connection::openDefault();
    for (auto& zeile : verbindung.select(_liste.listenAbfrage)) {
      const db::Value& flag = zeile.at(_liste.defaultSpalte);
      const auto* zahl = std::get_if<std::int64_t>(&flag);
      Karte karte{zeile, zeile.integer(_liste.idSpalte), _liste.kartenTitel(zeile),
                  _liste.kartenUntertitel(zeile), zahl != nullptr && *zahl == 1};
      karten.push_back(std::move(karte));
    }
  } catch (const std::exception& e) {
    _host.showSnackBar(_liste.ladeFehler + fehlerGrund(e));
    return;
  }
  _karten = std::move(karten);
  _host.redraw();
}

void StammdatenListeState::kastenGeklickt(std::size_t index) {
  if (index >= _karten.size()) return;
  const bool flag = naechsterKastenZustand(kastenZustand(index)) == Kasten::angehakt;
  changeDefault(index, _karten[index].id, flag);
}

void StammdatenListeState::changeDefault(std::size_t index, std::int64_t id, bool flag) {
  // The message names the card as it was loaded, before the reload.
  std::string meldung;
  try {
    if (flag && index < _karten.size()) meldung = _liste.defaultMeldung(_karten[index].zeile);
    auto verbindung = db::Connection::openDefault();
    // Clearing and setting together: a failure in between must not leave the table with no
    // default at all.
    db::Transaction transaktion(verbindung);
    verbindung.execute(_liste.defaultAlleLoeschen, {std::int64_t{0}});
    verbindung.execute(_liste.defaultSetzen, {std::int64_t{flag ? 1 : 0}, id});
    transaktion.commit();
  } catch (const std::exception& e) {
    _host.showSnackBar(_liste.defaultFehler + fehlerGrund(e));
    return;
  }
  if (!meldung.empty()) _host.showSnackBar(meldung);
  _updateList();
}

void StammdatenListeState::hinzufuegen() {
  _liste.vorHinzufuegen();
  std::weak_ptr<int> lebt = _lebt;
  _host.push(_liste.addRoute, [this, lebt] {
    if (!lebt.expired()) _updateList();
  });
}

void StammdatenListeState::bearbeiten(std::size_t index) {
  if (index >= _karten.size()) return;
  _liste.vorBearbeiten(_karten[index].zeile);
  std::weak_ptr<int> lebt = _lebt;
  _host.push(_liste.editRoute, [this, lebt] {
    if (!lebt.expired()) _updateList();
  });
}

void StammdatenListeState::loeschen(std::size_t index) {
  if (index >= _karten.size()) return;
  const Karte karte = _karten[index];
  if (_liste.vorLoeschen) _liste.vorLoeschen(karte.id);

  std::string titel, inhalt;
  try {
    const std::string abfrage = _liste.zaehlAnfang + std::to_string(karte.id) + _liste.zaehlEnde;
    auto verbindung = db::Connection::openDefault();
    const db::Rows ergebnis = verbindung.select(abfrage);
    const db::Row& zahlen = ergebnis.at(0);
    const std::int64_t anzahl = zahlen.integer(_liste.anzahlSpalte);
    const std::int64_t benutzerAnzahl =
        _liste.benutzerAnzahlSpalte ? zahlen.integer(_liste.benutzerAnzahlSpalte) : 0;
    titel = _liste.loeschTitel(karte.zeile);
    inhalt = _liste.loeschInhalt(karte.zeile, anzahl, benutzerAnzahl);
  } catch (const std::exception& e) {
    _host.showSnackBar(_liste.loeschFehler + fehlerGrund(e));
    return;
  }

  if (!_host.isMounted()) return;
  std::weak_ptr<int> lebt = _lebt;
  const std::int64_t id = karte.id;
  _host.confirmDelete(titel, inhalt, [this, lebt, id](bool loeschen) {
    if (lebt.expired()) return;
    if (loeschen) {
      _loeschenBestaetigt(id);
    } else {
      _updateList();
    }
  });
}

void StammdatenListeState::_loeschenBestaetigt(std::int64_t id) {
  try {
    auto verbindung = db::Connection::openDefault();
    // Entries and row go together or not at all, so that no entry is left behind that
    // points at a row which no longer exists.
    db::Transaction transaktion(verbindung);
    verbindung.execute(_liste.dienstLoeschen, {id});
    verbindung.execute(_liste.zeileLoeschen, {id});
    transaktion.commit();
  } catch (const std::exception& e) {
    _host.showSnackBar(_liste.loeschFehler + fehlerGrund(e));
    return;
  }
  _updateList();
}

}  // namespace orvel
