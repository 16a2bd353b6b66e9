#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app_zustand.h"
#include "daten/dienst_repository.h"
#include "screens/abrechnungs_marken.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"

namespace orvel {

// The list of all entries of the app's current user, narrowed by a search on the employer's
// name and the church year's name of the service's day ("Advent"), with edit and delete per
// entry. Built for hundreds of thousands of rows: they are read in pages, newest first along
// the index on user and begin, as far as the cards in view need (zeigeBis) and a search needs
// to fill a page; a search reads on in bounded steps (weitereLaden) while the view stays
// responsive. A keystroke costs one comparison per distinct employer name and church-year
// name and two look-ups per row read; church-year names are worked out once per row and
// hour of a day, card texts only for the cards the view asks for.
class AlleDiensteListState {
 public:
  static constexpr const char* kSuchLabel = "Suche nach Dienststelle";
  static constexpr const char* kLeerText = "Dienststell/Gemeinde nicht gefunden";
  static constexpr const char* kMenuBearbeiten = "Diensteinsatz bearbeiten";
  static constexpr const char* kMenuLoeschen = "Diensteinsatz löschen ...";
  static constexpr const char* kMenuUebernehmen = "Als neuen Dienst übernehmen";
  static constexpr const char* kLoeschenTitel = "Soll der Diensteinsatz gelöscht werden?";
  static constexpr const char* kAbbruch = "Abbruch";
  // Rows of one page: several screenfuls of cards.
  static constexpr std::size_t kSeite = 200;
  // The most rows one step of a search reads before the view gets its turn again.
  static constexpr std::size_t kSchritt = 16384;

  // Runs diensteListe.
  AlleDiensteListState(ScreenHost& host, AppZustand& app);
  // Loads nothing yet, so that the view's first frame does not wait for the rows; the view
  // calls ersteLadung right after it.
  struct SpaeterLaden {};
  AlleDiensteListState(ScreenHost& host, AppZustand& app, SpaeterLaden);

  // The load of a list opened without rows: diensteListe, then a search text typed meanwhile
  // narrows the rows, as it would have had they been there.
  void ersteLadung();
  // False until the rows were loaded once (or failed to load): no row and no
  // "nicht gefunden" to show yet.
  bool geladen() const { return _geladen; }

  // (Re)loads the entries of the current user, as many as were read before and at least a
  // page, and shows all of them; the search text is not applied.
  void diensteListe();

  // The view shows the cards up to `index` (exclusive): when that comes near the end of what
  // was read, the next page is wanted.
  void zeigeBis(std::size_t index);
  // True while more rows are wanted (for the cards in view, or to fill a search's first page)
  // and the user has more; the view then calls weitereLaden, one bounded step at a time.
  bool weitereNoetig() const;
  void weitereLaden();
  // Every row of the user was read.
  bool vollstaendig() const { return _alle.stand.amEnde; }

  // The search field's text; each change filters the list again.
  const std::string& suchText() const { return _suchText; }
  void setSuchText(std::string text);

  // App-bar title: the user name of the first shown row, else empty.
  std::string titel() const;
  bool istLeer() const { return _angezeigt.empty(); }

  // The shown cards, in order. Texts are made on demand.
  std::size_t shownCount() const { return _angezeigt.size(); }
  // gruppe, " ", Dienstart, "\n", GemeindeName
  std::string cardTitle(std::size_t index) const;
  // begin text, "\n", end text, "\n", then the church year's name of the begin in the
  // employer's tradition ("1. Advent"), if it has one
  std::string cardSubtitle(std::size_t index) const;
  std::int64_t dienstId(std::size_t index) const;
  // The shown cards, newest first, that begin a month: the first card and each one whose
  // month differs from the card above it. Ascending.
  const std::vector<std::size_t>& monatsKoepfe() const { return _koepfe; }
  // The heading above such a card: "Dezember 2026".
  std::string monatsUeberschrift(std::size_t index) const;

  // Menu entry "1": opens the edit screen for the shown card, with its entry as argument.
  void bearbeiten(std::size_t index);
  // Closes the list and hands the shown card's entry to the main screen, which fills its
  // form with it. Also what the edit screen opened from here closes with.
  void alsNeuenDienstUebernehmen(std::size_t index);
  // Menu entry "2": asks, then deletes the shown card's entry.
  void loeschen(std::size_t index);

  // The confirmation text for the shown card.
  std::string loeschenInhalt(std::size_t index) const;

 private:
  // What a delete's question and message name; kept, since the list may be reloaded before
  // the answer comes.
  struct Geloeschter {
    std::int64_t diensteId = 0;
    std::string dienstart;
    std::string gemeindeName;
  };
  struct Texte {
    std::string von;
    std::string bis;
    std::string_view kirchenjahr;
  };

  void _runFilter(const std::string& text);
  void _zeigeAlle();
  // Reads on, one bounded step, and shows the new rows that pass the filter.
  void _schritt();
  // Shows the rows read since the filter last ran that pass it.
  void _filtereNeue();
  bool _passt(std::size_t position);
  // The month of every row read, and the headings of the shown ones.
  void _monateLesen();
  void _koepfeFinden(std::size_t ab);
  const daten::DienstListe::Zeile& _angezeigteZeile(std::size_t index) const;
  // Formatted once when first shown; formatting dates is the costly part of a card.
  const Texte& _texte(std::size_t index) const;
  std::string_view _kirchenjahr(const daten::DienstListe::Zeile& zeile) const;
  void _kirchenjahrFuerAlle();
  std::uint16_t _kirchenjahrNummer(const daten::DienstListe::Zeile& zeile);
  void _loeschen(const Geloeschter& eintrag);
  void _beobachte();

  ScreenHost& _host;
  AppZustand& _app;
  daten::DienstRepository _dienste;
  daten::DienstListe _alle;
  // The search text the shown rows are filtered by, lower-cased; empty shows every row.
  std::string _filterKlein;
  // Rows of _alle.zeilen the filter has looked at.
  std::size_t _gefiltert = 0;
  // How many shown rows are wanted.
  std::size_t _ziel = kSeite;
  // By position in _alle.gemeindeNamen and _kirchenjahrKlein: whether it holds _filterKlein;
  // grown as new names turn up.
  std::vector<char> _passtGemeinde;
  std::vector<char> _passtName;
  // The day the last church-year name was worked out for, and its names by tradition and hour.
  struct Tag {
    std::int64_t von = 0, bis = 0;
    int jahr = 0, monat = 0, tag = 0;
    std::unordered_map<int, std::uint16_t> nummern;
  };
  Tag _tag;
  // The church year's name of every row by its position, as a position in _kirchenjahrKlein;
  // worked out when a search needs them.
  std::vector<std::uint16_t> _kirchenjahrNr;
  // The distinct names, lower-cased; the first is "" (no name).
  std::vector<std::string> _kirchenjahrKlein;
  // The names are texts of the program that live as long as it does: one name, one address.
  std::unordered_map<const char*, std::uint16_t> _kirchenjahrNummern;
  // By position in _alle.zeilen; only rows that were shown have texts.
  mutable std::unordered_map<std::size_t, Texte> _texteCache;
  // Positions in _alle.zeilen of the shown rows.
  std::vector<std::size_t> _angezeigt;
  // By position in _alle.zeilen: year * 12 + month - 1 of the begin (kKeinMonat for a value
  // that is no date).
  std::vector<int> _monate;
  std::int64_t _monatVon = 0, _monatBis = 0;
  std::vector<std::size_t> _koepfe;
  std::string _suchText;
  bool _geladen = false;
  // The undo button of a delete's message may be pressed after this state is gone.
  AliveGuard _alive;
  Subscription _aenderungen;
  // Which services went out in a statement; declared last, its listener redraws.
  AbrechnungsMarken _marken{_app.database(), [this] { _host.redraw(); }};
};

}  // namespace orvel
