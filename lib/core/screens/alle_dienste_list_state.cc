#include "screens/alle_dienste_list_state.h"

#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "kirchenjahr/kirchenjahr.h"
#include "screens/fehler_grund.h"
#include "screens/loeschen_rueckgaengig.h"
#include "util/deutsche_datumsformate.h"
#include "util/kleinbuchstaben.h"
#include "util/zeit.h"

namespace orvel {

namespace {
constexpr int kKeinMonat = std::numeric_limits<int>::min();
}  // namespace

AlleDiensteListState::AlleDiensteListState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _dienste(app.database()) {
  diensteListe();
  _beobachte();
}

AlleDiensteListState::AlleDiensteListState(ScreenHost& host, AppZustand& app, SpaeterLaden)
    : _host(host), _app(app), _dienste(app.database()) {
  _beobachte();
}

void AlleDiensteListState::_beobachte() {
  // Every write of a service or of a name the cards show, here, on the edit screen or by an
  // undo, loads the rows again and keeps the search.
  _aenderungen = _app.database().changes().subscribe([this](const daten::Change& aenderung) {
    if (!_geladen) return;
    if (aenderung.touches(daten::Table::Dienste) || aenderung.touches(daten::Table::Gemeinde) ||
        aenderung.touches(daten::Table::EntgeltTabelle) ||
        aenderung.touches(daten::Table::Benutzer)) {
      diensteListe();
      _runFilter(_suchText);
    }
  });
}

void AlleDiensteListState::ersteLadung() {
  diensteListe();
  if (!_suchText.empty()) _runFilter(_suchText);
}

void AlleDiensteListState::diensteListe() {
  daten::DienstListe alle;
  // Without a current user there is no statement to build, and nothing to show.
  if (_app.aktuelleBenutzerNr()) {
    try {
      alle = _dienste.listeFuerBenutzer(*_app.aktuelleBenutzerNr());
    } catch (const std::exception& ex) {
      _geladen = true;
      _host.showSnackBar("Die Diensteinsätze wurden nicht geladen. " + fehlerGrund(ex));
      return;
    }
  }
  _alle = std::move(alle);
  _marken.laden(_app.aktuelleBenutzerNr());
  // A user has a handful of employers: lower-case each name once per load.
  _gemeindenKlein.clear();
  for (const std::string& name : _alle.gemeindeNamen) {
    _gemeindenKlein.push_back(kleinbuchstaben(name));
  }
  _texteCache.clear();
  _kirchenjahrNr.clear();
  _kirchenjahrKlein.clear();
  _monateLesen();
  _geladen = true;
  _zeigeAlle();
  _host.redraw();
}

void AlleDiensteListState::_zeigeAlle() {
  _angezeigt.resize(_alle.zeilen.size());
  std::iota(_angezeigt.begin(), _angezeigt.end(), std::size_t{0});
  _koepfeFinden();
}

void AlleDiensteListState::_monateLesen() {
  _monate.clear();
  _monate.reserve(_alle.zeilen.size());
  // The rows come newest first: a month's bounds are worked out once, at its first row, and a
  // row inside them needs no conversion to local time.
  std::int64_t von = 0, bis = 0;
  int monat = kKeinMonat;
  for (const daten::DienstListe::Zeile& z : _alle.zeilen) {
    if (monat == kKeinMonat || z.datumVon < von || z.datumVon >= bis) {
      monat = kKeinMonat;
      const std::optional<LocalDateTime> zeit = fromEpochMillis(z.datumVon);
      if (zeit) {
        try {
          von = toEpochMillis({zeit->year, zeit->month, 1, 0, 0});
          bis = toEpochMillis({zeit->year, zeit->month + 1, 1, 0, 0});
          monat = zeit->year * 12 + zeit->month - 1;
        } catch (const std::out_of_range&) {
          // At the edge of the stored range: no heading.
        }
      }
    }
    _monate.push_back(monat);
  }
}

void AlleDiensteListState::_koepfeFinden() {
  _koepfe.clear();
  for (std::size_t i = 0; i < _angezeigt.size(); ++i) {
    if (i == 0 || _monate[_angezeigt[i]] != _monate[_angezeigt[i - 1]]) _koepfe.push_back(i);
  }
}

std::string AlleDiensteListState::monatsUeberschrift(std::size_t index) const {
  const int monat = _monate.at(_angezeigt.at(index));
  if (monat == kKeinMonat) return {};
  return monatUndJahr(monat / 12, monat % 12 + 1);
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
    _kirchenjahrFuerAlle();
    std::vector<char> passtName(_kirchenjahrKlein.size());
    for (std::size_t i = 1; i < _kirchenjahrKlein.size(); ++i) {
      passtName[i] = _kirchenjahrKlein[i].find(gesucht) != std::string::npos;
    }
    _angezeigt.clear();
    for (std::size_t i = 0; i < _alle.zeilen.size(); ++i) {
      if (passt[_alle.zeilen[i].gemeinde] || passtName[_kirchenjahrNr[i]]) _angezeigt.push_back(i);
    }
    _koepfeFinden();
  }
  _host.redraw();
}

std::string AlleDiensteListState::titel() const {
  return _angezeigt.empty() ? std::string() : _alle.nutzerName;
}

const daten::DienstListe::Zeile& AlleDiensteListState::_angezeigteZeile(std::size_t index) const {
  return _alle.zeilen[_angezeigt.at(index)];
}

std::string_view AlleDiensteListState::_kirchenjahr(const daten::DienstListe::Zeile& z) const {
  if (z.gemeinde >= _alle.gemeindeTraditionen.size()) return {};
  return kirchenjahr::kirchenjahrTagText(_alle.gemeindeTraditionen[z.gemeinde], z.datumVon);
}

void AlleDiensteListState::_kirchenjahrFuerAlle() {
  if (_kirchenjahrNr.size() == _alle.zeilen.size() && !_kirchenjahrKlein.empty()) return;
  // The names are texts of the program that live as long as it does: one name, one address.
  std::unordered_map<const char*, std::uint16_t> nummern;
  _kirchenjahrKlein.assign(1, std::string());
  _kirchenjahrNr.resize(_alle.zeilen.size());
  for (std::size_t i = 0; i < _alle.zeilen.size(); ++i) {
    const std::string_view name = _kirchenjahr(_alle.zeilen[i]);
    if (name.empty()) {
      _kirchenjahrNr[i] = 0;
      continue;
    }
    auto [it, neu] =
        nummern.try_emplace(name.data(), static_cast<std::uint16_t>(_kirchenjahrKlein.size()));
    if (neu) _kirchenjahrKlein.push_back(kleinbuchstaben(name));
    _kirchenjahrNr[i] = it->second;
  }
}

const AlleDiensteListState::Texte& AlleDiensteListState::_texte(std::size_t index) const {
  const std::size_t position = _angezeigt.at(index);
  auto [it, neu] = _texteCache.try_emplace(position);
  if (neu) {
    const daten::DienstListe::Zeile& z = _alle.zeilen[position];
    it->second = {convertIntToWoDateTime(z.datumVon), convertIntToWoDateTime(z.datumBis),
                  _kirchenjahr(z)};
  }
  return it->second;
}

std::string AlleDiensteListState::cardTitle(std::size_t index) const {
  const daten::DienstListe::Zeile& z = _angezeigteZeile(index);
  const daten::DienstListe::Art& art = _alle.arten[z.art];
  return art.gruppe + " " + art.dienstart + "\n" + _alle.gemeindeNamen[z.gemeinde];
}

std::string AlleDiensteListState::cardSubtitle(std::size_t index) const {
  const Texte& t = _texte(index);
  // On the church year's line, so that every card keeps its three lines.
  const std::string marke = _marken.marke(dienstId(index));
  return t.von + "\n" + t.bis + "\n" + std::string(t.kirchenjahr) +
         (marke.empty() || t.kirchenjahr.empty() ? "" : " · ") + marke;
}

std::int64_t AlleDiensteListState::dienstId(std::size_t index) const {
  return _angezeigteZeile(index).diensteId;
}

void AlleDiensteListState::bearbeiten(std::size_t index) {
  if (!_host.isMounted() || index >= _angezeigt.size()) return;
  // Back from the edit screen every row is shown again, although the search text stays;
  // the filter applies again at the next change of the search field.
  _host.pushForResult(
      routen::kDienstEditSeite,
      [this](std::optional<std::int64_t> uebernehmen) {
        // The edit screen's take-over goes on to the main screen.
        if (uebernehmen) {
          _host.popWithResult(*uebernehmen);
          return;
        }
        // What the edit screen saved is here already, from its announcement.
        _zeigeAlle();
        _host.redraw();
      },
      _angezeigteZeile(index).diensteId);
}

void AlleDiensteListState::alsNeuenDienstUebernehmen(std::size_t index) {
  if (!_host.isMounted() || index >= _angezeigt.size()) return;
  _host.popWithResult(_angezeigteZeile(index).diensteId);
}

std::string AlleDiensteListState::loeschenInhalt(std::size_t index) const {
  const daten::DienstListe::Zeile& z = _angezeigteZeile(index);
  const Texte& t = _texte(index);
  return "Der Diensteinsatz\n„" + _alle.arten[z.art].dienstart + "“\nvom " + t.von + "\nbis " +
         t.bis + " in\n" + _alle.gemeindeNamen[z.gemeinde] + "\nwird entfernt." +
         AbrechnungsMarken::aenderungsHinweis(_app.database(), z.diensteId) + "\n\n" +
         kLoeschenRueckgaengigHinweis;
}

void AlleDiensteListState::loeschen(std::size_t index) {
  if (index >= _angezeigt.size()) return;
  // The dialog answers later; by then the list may have been reloaded, so keep the row.
  const daten::DienstListe::Zeile& z = _angezeigteZeile(index);
  Geloeschter eintrag{z.diensteId, _alle.arten[z.art].dienstart, _alle.gemeindeNamen[z.gemeinde]};
  _host.confirmDelete(kLoeschenTitel, loeschenInhalt(index),
                      [this, eintrag = std::move(eintrag)](bool ja) {
                        if (!ja) {
                          _host.showSnackBar(kAbbruch);
                          return;
                        }
                        _loeschen(eintrag);
                      });
}

void AlleDiensteListState::_loeschen(const Geloeschter& eintrag) {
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
    // Gone already (another running instance deleted it): there is nothing to bring back,
    // and nothing was written here that could announce the row's going.
    _host.showSnackBar(welcher + " wurde gelöscht.");
    diensteListe();
    _runFilter(_suchText);
  } else {
    // The row comes back with its id and its values, so the reload that its announcement
    // brings puts it where it was.
    _host.showSnackBarWithAction(
        welcher + " wurde gelöscht." +
            AbrechnungsMarken::aenderungsHinweis(_app.database(), eintrag.diensteId),
        rueckgaengigAktion(_host, _app.database(), std::move(geloescht),
                           welcher + " wurde wiederhergestellt.", _alive));
  }
}

}  // namespace orvel
