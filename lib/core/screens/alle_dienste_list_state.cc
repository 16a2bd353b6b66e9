#include "screens/alle_dienste_list_state.h"

#include <numeric>
#include <unordered_map>
#include <utility>

#include "screens/fehler_grund.h"
#include "screens/loeschen_rueckgaengig.h"
#include "util/deutsche_datumsformate.h"
#include "util/kleinbuchstaben.h"

namespace orvel {

AlleDiensteListState::AlleDiensteListState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _dienste(app.database()) {
  diensteListe();
}

AlleDiensteListState::AlleDiensteListState(ScreenHost& host, AppZustand& app, SpaeterLaden)
    : _host(host), _app(app), _dienste(app.database()) {}

void AlleDiensteListState::ersteLadung() {
  diensteListe();
  if (!_suchText.empty()) _runFilter(_suchText);
}

void AlleDiensteListState::diensteListe() {
  std::vector<Eintrag> alle;
  std::vector<std::string> gemeindenKlein;
  // Without a current user there is no statement to build, and nothing to show.
  if (_app.aktuelleBenutzerNr()) {
    try {
      std::vector<daten::DienstListenZeile> zeilen =
          _dienste.listeFuerBenutzer(*_app.aktuelleBenutzerNr());
      alle.reserve(zeilen.size());
      std::unordered_map<std::string, std::size_t> gemeindeIndex;
      for (daten::DienstListenZeile& zeile : zeilen) {
        Eintrag e;
        static_cast<daten::DienstListenZeile&>(e) = std::move(zeile);
        // A user has a handful of employers: lower-case each name once per load.
        auto [it, neu] = gemeindeIndex.try_emplace(e.gemeindeName, gemeindenKlein.size());
        if (neu) gemeindenKlein.push_back(kleinbuchstaben(e.gemeindeName));
        e.gemeindeIndex = it->second;
        alle.push_back(std::move(e));
      }
    } catch (const std::exception& ex) {
      _geladen = true;
      _host.showSnackBar("Die Diensteinsätze wurden nicht geladen. " + fehlerGrund(ex));
      return;
    }
  }
  _alle = std::move(alle);
  _gemeindenKlein = std::move(gemeindenKlein);
  _geladen = true;
  _zeigeAlle();
  _host.redraw();
}

void AlleDiensteListState::_zeigeAlle() {
  _angezeigt.resize(_alle.size());
  std::iota(_angezeigt.begin(), _angezeigt.end(), std::size_t{0});
}

void AlleDiensteListState::setSuchText(std::string text) {
  _suchText = std::move(text);
  _runFilter(_suchText);
}

void AlleDiensteListState::_runFilter(const std::string& text) {
  if (text.empty()) {
    _zeigeAlle();
  } else {
    const std::string gesucht = kleinbuchstaben(text);
    std::vector<char> passt(_gemeindenKlein.size());
    for (std::size_t i = 0; i < _gemeindenKlein.size(); ++i) {
      passt[i] = _gemeindenKlein[i].find(gesucht) != std::string::npos;
    }
    _angezeigt.clear();
    for (std::size_t i = 0; i < _alle.size(); ++i) {
      if (passt[_alle[i].gemeindeIndex]) _angezeigt.push_back(i);
    }
  }
  _host.redraw();
}

std::string AlleDiensteListState::titel() const {
  return _angezeigt.empty() ? std::string() : _alle[_angezeigt.front()].nutzerName;
}

const AlleDiensteListState::Eintrag& AlleDiensteListState::_angezeigterEintrag(
    std::size_t index) const {
  return _alle[_angezeigt.at(index)];
}

const std::string& AlleDiensteListState::_vonText(const Eintrag& e) const {
  if (!e.vonText) e.vonText = convertIntToWoDateTime(e.datumVon);
  return *e.vonText;
}

const std::string& AlleDiensteListState::_bisText(const Eintrag& e) const {
  if (!e.bisText) e.bisText = convertIntToWoDateTime(e.datumBis);
  return *e.bisText;
}

std::string AlleDiensteListState::cardTitle(std::size_t index) const {
  const Eintrag& e = _angezeigterEintrag(index);
  return e.gruppe + " " + e.dienstart + "\n" + e.gemeindeName;
}

std::string AlleDiensteListState::cardSubtitle(std::size_t index) const {
  const Eintrag& e = _angezeigterEintrag(index);
  return _vonText(e) + "\n" + _bisText(e) + "\n";
}

std::int64_t AlleDiensteListState::dienstId(std::size_t index) const {
  return _angezeigterEintrag(index).diensteId;
}

void AlleDiensteListState::bearbeiten(std::size_t index) {
  if (!_host.isMounted() || index >= _angezeigt.size()) return;
  // Back from the edit screen every row is shown again, although the search text stays;
  // the filter applies again at the next change of the search field.
  _host.pushForResult(
      kRouteEdit,
      [this](std::optional<std::int64_t> uebernehmen) {
        // The edit screen's take-over goes on to the main screen.
        if (uebernehmen) {
          _host.popWithResult(*uebernehmen);
          return;
        }
        diensteListe();
      },
      _angezeigterEintrag(index).diensteId);
}

void AlleDiensteListState::alsNeuenDienstUebernehmen(std::size_t index) {
  if (!_host.isMounted() || index >= _angezeigt.size()) return;
  _host.popWithResult(_angezeigterEintrag(index).diensteId);
}

std::string AlleDiensteListState::loeschenInhalt(std::size_t index) const {
  const Eintrag& e = _angezeigterEintrag(index);
  return "Der Diensteinsatz\n„" + e.dienstart + "“\nvom " + _vonText(e) + "\nbis " + _bisText(e) +
         " in\n" + e.gemeindeName + "\nwird entfernt.\n\n" + kLoeschenRueckgaengigHinweis;
}

void AlleDiensteListState::loeschen(std::size_t index) {
  if (index >= _angezeigt.size()) return;
  // The dialog answers later; by then the list may have been reloaded, so keep the row.
  Eintrag eintrag = _angezeigterEintrag(index);
  _host.confirmDelete(kLoeschenTitel, loeschenInhalt(index),
                      [this, eintrag = std::move(eintrag)](bool ja) {
                        if (!ja) {
                          _host.showSnackBar(kAbbruch);
                          return;
                        }
                        _loeschen(eintrag);
                      });
}

void AlleDiensteListState::_loeschen(const Eintrag& eintrag) {
  daten::DeletedRows geloescht;
  try {
    geloescht = _dienste.loeschen(eintrag.diensteId);
  } catch (const std::exception& e) {
    _host.showSnackBar("Der Diensteinsatz wurde nicht gelöscht. " + fehlerGrund(e));
    return;
  }
  const std::string welcher =
      "Diensteintrag „" + eintrag.dienstart + "“ von der Kirchengemeinde " + eintrag.gemeindeName;
  if (geloescht.empty()) {
    // Gone already (another running instance deleted it): there is nothing to bring back.
    _host.showSnackBar(welcher + " wurde gelöscht.");
  } else {
    // The row comes back with its id and its values, so the reload puts it where it was.
    _host.showSnackBarWithAction(
        welcher + " wurde gelöscht.",
        rueckgaengigAktion(
            _host, _app.database(), std::move(geloescht), welcher + " wurde wiederhergestellt.",
            [this] {
              diensteListe();
              _runFilter(_suchText);
            },
            _alive));
  }
  diensteListe();
  _runFilter(_suchText);
}

}  // namespace orvel
