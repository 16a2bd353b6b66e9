#include "screens/stammdaten/stammdaten_liste_state.h"

#include <exception>
#include <stdexcept>

#include "screens/fehler_grund.h"
#include "screens/loeschen_rueckgaengig.h"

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

void StammdatenListeState::initState() {
  _updateList();
  _aenderungen = _database.changes().subscribe([this](const daten::Change& aenderung) {
    if (aenderung.touches(_texte.tabelle)) _updateList();
  });
}

const StammdatenListeState::Karte& StammdatenListeState::_karte(std::size_t index) const {
  if (index >= _karten.size()) throw std::out_of_range("Keine Karte an dieser Stelle");
  return _karten[index];
}

std::optional<std::string> StammdatenListeState::leerText() const {
  if (!_karten.empty()) return std::nullopt;
  return _texte.leerText;
}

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
    karten = _laden();
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.ladeFehler + fehlerGrund(e));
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
    if (flag && index < _karten.size()) meldung = _defaultMeldung(index);
    _setzeDefault(id, flag);
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.defaultFehler + fehlerGrund(e));
    return;
  }
  // The list loads again from the write's announcement.
  if (!meldung.empty()) _host.showSnackBar(meldung);
}

void StammdatenListeState::hinzufuegen() { _host.push(_texte.addRoute); }

void StammdatenListeState::bearbeiten(std::size_t index) {
  if (index >= _karten.size()) return;
  _host.push(_texte.editRoute, {}, _karten[index].id);
}

void StammdatenListeState::loeschen(std::size_t index) {
  if (index >= _karten.size()) return;
  const std::int64_t id = _karten[index].id;

  std::string titel, inhalt, bezeichnung;
  daten::DienstZaehlung zahl;
  try {
    zahl = _zaehleDienste(id);
    titel = _loeschTitel(index);
    inhalt = _loeschInhalt(index, zahl);
    bezeichnung = _bezeichnung(index);
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.loeschFehler + fehlerGrund(e));
    return;
  }

  if (!_host.isMounted()) return;
  _loeschDialog(id, zahl, titel, inhalt, bezeichnung);
}

void StammdatenListeState::_loeschDialog(std::int64_t id, const daten::DienstZaehlung&,
                                         const std::string& titel, const std::string& inhalt,
                                         const std::string& bezeichnung) {
  _host.confirmDelete(titel, inhalt, _alive.wrap([this, id, bezeichnung](bool loeschen) {
    if (loeschen) {
      _loeschenBestaetigt(id, bezeichnung);
    } else {
      _updateList();
    }
  }));
}

void StammdatenListeState::_loeschenBestaetigt(std::int64_t id, const std::string& bezeichnung) {
  daten::DeletedRows geloescht;
  try {
    geloescht = _loescheMitDiensten(id);
  } catch (const std::exception& e) {
    _host.showSnackBar(_texte.loeschFehler + fehlerGrund(e));
    return;
  }
  // Gone already (another running instance deleted it): nothing to tell, nothing to undo.
  if (geloescht.empty()) {
    _updateList();
    return;
  }
  const std::string mit = mitDiensteinsaetzen(geloescht.count(daten::Table::Dienste));
  _host.showSnackBarWithAction(
      bezeichnung + " wurde" + mit + " gelöscht.",
      rueckgaengigAktion(_host, _database, std::move(geloescht),
                         bezeichnung + " wurde" + mit + " wiederhergestellt.", _alive));
}

}  // namespace orvel
