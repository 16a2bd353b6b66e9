#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvel {

// Where a KartenListe gets the texts of a card; asked only for cards that come into view.
struct KartenQuelle {
  std::function<std::string(std::size_t)> titel;
  std::function<std::string(std::size_t)> untertitel;
  // Accessible name of the card's menu button.
  std::function<std::string(std::size_t)> menueName;
  // The heading above a card that setAnzahl names as one (a month); may stay empty.
  std::function<std::string(std::size_t)> ueberschrift;
};

// A scrolling column of equal cards (title, subtitle, a menu button at the end), centred with a
// maximum width. Only the cards in view exist as widgets: they are recycled while scrolling, so
// a list of 100,000 entries costs as much as one of ten, and a new count (a filter keystroke)
// rebinds a screenful of cards instead of building thousands.
// Why not the toolkit's lists: a Gtk::ListBox bound to a model builds a row for every item,
// and a Gtk::TreeView draws cells, not widgets, so its cards could neither look like cards
// with a shadow nor carry a real, focusable, named menu button. Real widgets on a Gtk::Layout,
// placed at index × card height, keep both: the look and the speed.
// A card may have a heading above it (a new month); headings are one line, all of one height,
// so a card's place is still a sum, not a walk.
// Keys on a card: Up/Down, Page Up/Down, Home/End move between cards; the menu key,
// Shift+F10 or a right click open the card's menu like its button does.
class KartenListe : public Gtk::ScrolledWindow {
 public:
  static constexpr int kAbstand = 8;

  explicit KartenListe(KartenQuelle quelle, int maxBreite = 680);
  ~KartenListe() override;

  // The number of cards and, ascending, those with a heading above them; the texts of every
  // card in view are read again.
  void setAnzahl(std::size_t anzahl, std::vector<std::size_t> koepfe = {});
  std::size_t anzahl() const { return _anzahl; }
  // Brings the card into view and puts the keyboard focus on its menu button.
  void fokussiere(std::size_t index);
  // The menu of a card was asked for; the widget is where a popover belongs.
  sigc::signal<void(std::size_t, Gtk::Widget&)>& signalMenue() { return _menue; }
  // After the cards in view were placed: one past the last of them. A list read in pages
  // asks for the next one when this comes near its count (never changing it from here).
  sigc::signal<void(std::size_t)>& signalSichtbarBis() { return _sichtbarBis; }

  // Card widgets built so far (a screenful and a few more, whatever the count).
  std::size_t erzeugteKarten() const { return _karten.size(); }
  int zeilenHoehe() const { return _zeilenHoehe; }

 private:
  struct Karte;
  class Flaeche;

  // Headings above card `index` and the ones before it.
  std::size_t _koepfeBis(std::size_t index) const;
  bool _hatKopf(std::size_t index) const;
  // The top of card `index` on the area.
  int _oben(std::size_t index) const;
  int _gesamtHoehe() const;
  Gtk::Label& _neuerKopf();

  Karte& _neueKarte();
  void _binde(Karte& karte, std::size_t index);
  void _fuelle();
  void _fuelle(int flaechenBreite, int flaechenHoehe);
  void _messe(int breite);
  void _zeige(std::size_t index);
  bool _onKey(GdkEventKey* event);
  Karte* _karteMitFokus();

  KartenQuelle _quelle;
  int _maxBreite;
  std::unique_ptr<Flaeche> _flaecheSelbst;
  Flaeche& _flaeche;
  std::vector<std::unique_ptr<Karte>> _karten;
  std::vector<std::unique_ptr<Gtk::Label>> _kopfLabels;
  std::size_t _anzahl = 0;
  std::vector<std::size_t> _koepfe;
  int _kopfHoehe = 0;
  // Bumped whenever the texts behind the indices may have changed.
  unsigned _stand = 0;
  int _zeilenHoehe = 0;
  int _kartenBreite = 0;
  int _gemesseneBreite = -1;
  bool _fuellt = false;
  bool _fokusKommt = false;
  sigc::signal<void(std::size_t, Gtk::Widget&)> _menue;
  sigc::signal<void(std::size_t)> _sichtbarBis;
};

}  // namespace orvel
