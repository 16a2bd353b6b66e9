#include "screens/alle_dienste_list_state.h"

#include <algorithm>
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
  // diensteListe shows every row whatever the search text says, so a text typed before the rows
  // arrived has to be applied afterwards.
  if (!_suchText.empty()) _runFilter(_suchText);
}

void AlleDiensteListState::diensteListe() {
  daten::DienstListe alle;
  // Without a current user there is no statement to build, and nothing to show.
  if (_app.aktuelleBenutzerNr()) {
    // As far as was read before: a reload after a change keeps the cards below the view.
    const std::size_t anzahl = std::max(kSeite, _alle.stand.gelesen);
    try {
      alle = _dienste.listeBeginnen(*_app.aktuelleBenutzerNr(), anzahl);
    } catch (const std::exception& ex) {
      _geladen = true;
      _host.showSnackBar("Die Diensteinsätze wurden nicht geladen. " + fehlerGrund(ex));
      return;
    }
  }
  _alle = std::move(alle);
  _marken.laden(_app.aktuelleBenutzerNr());
  _texteCache.clear();
  _kirchenjahrNr.clear();
  _kirchenjahrKlein.clear();
  _kirchenjahrNummern.clear();
  _tag = {};
  _monate.clear();
  _monateLesen();
  _geladen = true;
  _zeigeAlle();
  // Rows that are not listed may leave the page short of what is wanted.
  _schritt();
  _host.redraw();
}

void AlleDiensteListState::_zeigeAlle() {
  _filterKlein.clear();
  _angezeigt.clear();
  _gefiltert = 0;
  _filtereNeue();
}

void AlleDiensteListState::zeigeBis(std::size_t index) {
  // Half a page ahead, so that the next one is there before the view reaches the end.
  if (index + kSeite / 2 >= _angezeigt.size()) _ziel = std::max(_ziel, index + kSeite);
}

bool AlleDiensteListState::weitereNoetig() const {
  return _geladen && !_alle.stand.amEnde && _angezeigt.size() < _ziel;
}

void AlleDiensteListState::weitereLaden() {
  if (!weitereNoetig()) return;
  _schritt();
  _host.redraw();
}

void AlleDiensteListState::_schritt() {
  std::size_t gelesen = 0;
  while (weitereNoetig() && gelesen < kSchritt) {
    // Without a search a page shows a page; a search reads larger pieces, as few rows pass.
    const std::size_t stueck = _filterKlein.empty() ? kSeite : kSchritt - gelesen;
    try {
      gelesen += _dienste.listeWeiterlesen(_alle, stueck);
    } catch (const std::exception& ex) {
      _alle.stand.amEnde = true;
      _host.showSnackBar("Die Diensteinsätze wurden nicht geladen. " + fehlerGrund(ex));
    }
    _monateLesen();
    _filtereNeue();
  }
}

void AlleDiensteListState::_filtereNeue() {
  const std::size_t vorher = _angezeigt.size();
  if (_filterKlein.empty()) {
    for (std::size_t i = _gefiltert; i < _alle.zeilen.size(); ++i) _angezeigt.push_back(i);
  } else {
    for (std::size_t i = _gefiltert; i < _alle.zeilen.size(); ++i) {
      if (_passt(i)) _angezeigt.push_back(i);
    }
  }
  _gefiltert = _alle.zeilen.size();
  _koepfeFinden(vorher);
}

bool AlleDiensteListState::_passt(std::size_t position) {
  const daten::DienstListe::Zeile& z = _alle.zeilen[position];
  // A user has a handful of employers: each name is lower-cased once per search text.
  while (_passtGemeinde.size() <= z.gemeinde) {
    _passtGemeinde.push_back(
        kleinbuchstaben(_alle.gemeindeNamen[_passtGemeinde.size()]).find(_filterKlein) !=
        std::string::npos);
  }
  if (_passtGemeinde[z.gemeinde]) return true;
  _kirchenjahrFuerAlle();
  const std::uint16_t nr = _kirchenjahrNr[position];
  while (_passtName.size() <= nr) {
    const std::size_t i = _passtName.size();
    _passtName.push_back(i > 0 && _kirchenjahrKlein[i].find(_filterKlein) != std::string::npos);
  }
  return _passtName[nr];
}

void AlleDiensteListState::_monateLesen() {
  _monate.reserve(_alle.zeilen.size());
  // The rows come newest first: a month's bounds are worked out once, at its first row, and a
  // row inside them needs no conversion to local time.
  int monat = _monate.empty() ? kKeinMonat : _monate.back();
  for (std::size_t i = _monate.size(); i < _alle.zeilen.size(); ++i) {
    const daten::DienstListe::Zeile& z = _alle.zeilen[i];
    if (monat == kKeinMonat || z.datumVon < _monatVon || z.datumVon >= _monatBis) {
      monat = kKeinMonat;
      const std::optional<LocalDateTime> zeit = fromEpochMillis(z.datumVon);
      if (zeit) {
        try {
          _monatVon = toEpochMillis({zeit->year, zeit->month, 1, 0, 0});
          _monatBis = toEpochMillis({zeit->year, zeit->month + 1, 1, 0, 0});
          monat = zeit->year * 12 + zeit->month - 1;
        } catch (const std::out_of_range&) {
          // At the edge of the stored range: no heading.
        }
      }
    }
    _monate.push_back(monat);
  }
}

void AlleDiensteListState::_koepfeFinden(std::size_t ab) {
  if (ab == 0) _koepfe.clear();
  for (std::size_t i = ab; i < _angezeigt.size(); ++i) {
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
  _filterKlein = text.empty() ? std::string() : kleinbuchstaben(text);
  _passtGemeinde.clear();
  _passtName.clear();
  _angezeigt.clear();
  _gefiltert = 0;
  _ziel = kSeite;
  _filtereNeue();
  // The first step at once, so that the first page of results comes with the keystroke.
  _schritt();
  _host.redraw();
}

std::string AlleDiensteListState::titel() const {
  return _angezeigt.empty() ? std::string() : _alle.nutzerName;
}

const daten::DienstListe::Zeile& AlleDiensteListState::_angezeigteZeile(std::size_t index) const {
  // at() throws std::out_of_range for an index past the shown cards. The outer access is unchecked
  // and relies on _angezeigt being rebuilt whenever _alle is replaced.
  return _alle.zeilen[_angezeigt.at(index)];
}

std::string_view AlleDiensteListState::_kirchenjahr(const daten::DienstListe::Zeile& z) const {
  if (z.gemeinde >= _alle.gemeindeTraditionen.size()) return {};
  return kirchenjahr::kirchenjahrTagText(_alle.gemeindeTraditionen[z.gemeinde], z.datumVon);
}

void AlleDiensteListState::_kirchenjahrFuerAlle() {
  if (_kirchenjahrKlein.empty()) _kirchenjahrKlein.assign(1, std::string());
  _kirchenjahrNr.reserve(_alle.zeilen.size());
  for (std::size_t i = _kirchenjahrNr.size(); i < _alle.zeilen.size(); ++i) {
    _kirchenjahrNr.push_back(_kirchenjahrNummer(_alle.zeilen[i]));
  }
}

std::uint16_t AlleDiensteListState::_kirchenjahrNummer(const daten::DienstListe::Zeile& z) {
  if (z.gemeinde >= _alle.gemeindeTraditionen.size()) return 0;
  const kirchenjahr::Tradition tradition = _alle.gemeindeTraditionen[z.gemeinde];
  std::string_view name;
  // The rows come newest first, dozens a day: the local day is worked out once, and within a
  // day of 24 hours the hour is the distance from its midnight.
  if (z.datumVon < _tag.von || z.datumVon >= _tag.bis) {
    _tag = {};
    const std::optional<LocalDateTime> zeit = fromEpochMillis(z.datumVon);
    if (zeit) {
      try {
        _tag.von = toEpochMillis({zeit->year, zeit->month, zeit->day, 0, 0});
        _tag.bis = toEpochMillis({zeit->year, zeit->month, zeit->day + 1, 0, 0});
        _tag.jahr = zeit->year;
        _tag.monat = zeit->month;
        _tag.tag = zeit->day;
      } catch (const std::out_of_range&) {
        _tag = {};
      }
    }
  }
  constexpr std::int64_t kStunde = 60 * 60 * 1000;
  const bool ganzerTag =
      _tag.bis - _tag.von == 24 * kStunde && z.datumVon >= _tag.von && z.datumVon < _tag.bis;
  const int stunde = ganzerTag ? static_cast<int>((z.datumVon - _tag.von) / kStunde) : 0;
  const int schluessel = static_cast<int>(tradition) * 24 + stunde;
  if (ganzerTag) {
    if (auto it = _tag.nummern.find(schluessel); it != _tag.nummern.end()) return it->second;
    name = kirchenjahr::kirchenjahrTag(tradition, _tag.jahr, _tag.monat, _tag.tag, stunde)
               .value_or(std::string_view());
  } else {
    // A day when the clocks change, or no date at all.
    name = kirchenjahr::kirchenjahrTagText(tradition, z.datumVon);
  }
  std::uint16_t nr = 0;
  if (!name.empty()) {
    auto [it, neu] = _kirchenjahrNummern.try_emplace(
        name.data(), static_cast<std::uint16_t>(_kirchenjahrKlein.size()));
    if (neu) _kirchenjahrKlein.push_back(kleinbuchstaben(name));
    nr = it->second;
  }
  if (ganzerTag) _tag.nummern.emplace(schluessel, nr);
  return nr;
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
  // The question is worded now, from the rows still shown, while the answer works only with the
  // copied eintrag.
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
