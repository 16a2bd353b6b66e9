#include "widgets/karten_liste.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "widgets/widget_stil.h"

namespace orvel {

namespace {
constexpr std::size_t kKeinIndex = std::numeric_limits<std::size_t>::max();
}  // namespace

// The area the cards lie on. It places its cards only after the list has fitted them to the
// new size (a "size-allocate" handler would run after the placing, and a change made there
// would wait for another layout pass that nothing asks for).
class KartenListe::Flaeche : public Gtk::Layout {
 public:
  std::function<void(int, int)> vorDemPlatzieren;

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    if (vorDemPlatzieren) vorDemPlatzieren(a.get_width(), a.get_height());
    Gtk::Layout::on_size_allocate(a);
  }
};

struct KartenListe::Karte {
  Gtk::EventBox rahmen;
  Gtk::Box inhalt{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box texte{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label titel;
  Gtk::Label untertitel;
  Gtk::Button menue;
  std::size_t index = kKeinIndex;
  unsigned stand = 0;
  int x = 0, y = 0;
};

KartenListe::KartenListe(KartenQuelle quelle, int maxBreite)
    : _quelle(std::move(quelle)),
      _maxBreite(maxBreite),
      _flaecheSelbst(std::make_unique<Flaeche>()),
      _flaeche(*_flaecheSelbst) {
  installiereWidgetStil();
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("orvel-kartenliste");
  add(_flaeche);
  _flaeche.set_can_focus(false);
  _flaeche.get_vadjustment()->signal_value_changed().connect([this] { _fuelle(); });
  _flaeche.vorDemPlatzieren = [this](int breite, int hoehe) { _fuelle(breite, hoehe); };
  // Another theme may bring another font, and with it another card height.
  _flaeche.signal_style_updated().connect([this] {
    _zeilenHoehe = 0;
    _kopfHoehe = 0;
    _fuelle();
  });
  _flaeche.signal_key_press_event().connect(sigc::mem_fun(*this, &KartenListe::_onKey), false);
}

KartenListe::~KartenListe() = default;

KartenListe::Karte& KartenListe::_neueKarte() {
  auto karte = std::make_unique<Karte>();
  Karte& k = *karte;
  k.rahmen.set_visible_window(false);
  // The app's card look, dense like the other lists of tiles.
  k.inhalt.get_style_context()->add_class("orvel-karte");
  k.inhalt.get_style_context()->add_class("orvel-dicht");
  for (Gtk::Label* l : {&k.titel, &k.untertitel}) {
    l->set_xalign(0);
    // One line per paragraph, so that every card has the same height.
    l->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  k.titel.get_style_context()->add_class("orvel-karte-titel");
  k.untertitel.get_style_context()->add_class("orvel-karte-untertitel");
  k.texte.pack_start(k.titel, Gtk::PACK_SHRINK);
  k.texte.pack_start(k.untertitel, Gtk::PACK_SHRINK);
  k.texte.set_valign(Gtk::ALIGN_CENTER);
  k.menue.set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  k.menue.set_relief(Gtk::RELIEF_NONE);
  k.menue.set_valign(Gtk::ALIGN_CENTER);
  k.menue.set_tooltip_text("Menü");
  k.inhalt.pack_start(k.texte, Gtk::PACK_EXPAND_WIDGET);
  k.inhalt.pack_end(k.menue, Gtk::PACK_SHRINK);
  k.rahmen.add(k.inhalt);

  k.menue.signal_clicked().connect([this, &k] {
    if (k.index < _anzahl) _menue.emit(k.index, k.menue);
  });
  k.rahmen.signal_button_press_event().connect([this, &k](GdkEventButton* e) {
    if (e->type != GDK_BUTTON_PRESS || e->button != GDK_BUTTON_SECONDARY || k.index >= _anzahl) {
      return false;
    }
    k.menue.grab_focus();
    _menue.emit(k.index, k.menue);
    return true;
  });
  // Tab may land on a card that is only half in view.
  k.menue.signal_focus_in_event().connect([this, &k](GdkEventFocus*) {
    if (k.index < _anzahl) _zeige(k.index);
    return false;
  });
  k.rahmen.show_all();
  k.rahmen.hide();
  _flaeche.put(k.rahmen, 0, 0);
  _karten.push_back(std::move(karte));
  return k;
}

Gtk::Label& KartenListe::_neuerKopf() {
  auto kopf = std::make_unique<Gtk::Label>();
  kopf->set_xalign(0);
  kopf->set_valign(Gtk::ALIGN_END);
  kopf->set_ellipsize(Pango::ELLIPSIZE_END);
  kopf->get_style_context()->add_class("orvel-karten-kopf");
  kopf->hide();
  _flaeche.put(*kopf, 0, 0);
  _kopfLabels.push_back(std::move(kopf));
  return *_kopfLabels.back();
}

std::size_t KartenListe::_koepfeBis(std::size_t index) const {
  return static_cast<std::size_t>(std::upper_bound(_koepfe.begin(), _koepfe.end(), index) -
                                  _koepfe.begin());
}

bool KartenListe::_hatKopf(std::size_t index) const {
  return std::binary_search(_koepfe.begin(), _koepfe.end(), index);
}

int KartenListe::_oben(std::size_t index) const {
  return kAbstand + static_cast<int>(index) * _zeilenHoehe +
         static_cast<int>(_koepfeBis(index)) * _kopfHoehe;
}

int KartenListe::_gesamtHoehe() const {
  if (_anzahl == 0) return 0;
  return kAbstand + static_cast<int>(_anzahl) * _zeilenHoehe +
         static_cast<int>(_koepfe.size()) * _kopfHoehe;
}

void KartenListe::_binde(Karte& k, std::size_t index) {
  if (k.index == index && k.stand == _stand) return;
  k.index = index;
  k.stand = _stand;
  const std::string titel = _quelle.titel(index);
  const std::string untertitel = _quelle.untertitel(index);
  k.titel.set_text(titel);
  k.untertitel.set_text(untertitel);
  k.menue.get_accessible()->set_name(_quelle.menueName(index));
  k.rahmen.get_accessible()->set_name(titel + "\n" + untertitel);
}

void KartenListe::_messe(int breite) {
  _gemesseneBreite = breite;
  _kartenBreite = std::max(1, std::min(_maxBreite, breite - 2 * kAbstand));
  if (_anzahl == 0) return;
  // All cards have the same number of lines: one bound card tells the height of every one.
  Karte& probe = _karten.empty() ? _neueKarte() : *_karten.front();
  _binde(probe, probe.index < _anzahl ? probe.index : 0);
  probe.rahmen.set_size_request(_kartenBreite, -1);
  // A hidden widget asks for no height at all, and a new probe card is still hidden: its
  // content is what counts (the frame around it adds nothing).
  int min = 0, nat = 0;
  probe.inhalt.get_preferred_height_for_width(_kartenBreite, min, nat);
  _zeilenHoehe = std::max(nat, 1) + kAbstand;
  _kopfHoehe = 0;
  if (!_koepfe.empty() && _quelle.ueberschrift) {
    Gtk::Label& kopf = _kopfLabels.empty() ? _neuerKopf() : *_kopfLabels.front();
    kopf.set_text(_quelle.ueberschrift(_koepfe.front()));
    // Shown, so that it asks for its height; _fuelle places or hides it right after.
    kopf.show();
    int kMin = 0, kNat = 0;
    kopf.get_preferred_height_for_width(_kartenBreite, kMin, kNat);
    _kopfHoehe = std::max(kNat, 1) + 2 * kAbstand;
  }
}

void KartenListe::_fuelle() {
  _fuelle(_flaeche.get_allocated_width(), _flaeche.get_allocated_height());
}

void KartenListe::_fuelle(int flaechenBreite, int flaechenHoehe) {
  if (_fuellt) return;
  _fuellt = true;
  const int breite = std::max(flaechenBreite, 1);
  if (_anzahl > 0 && (_zeilenHoehe == 0 || breite != _gemesseneBreite)) _messe(breite);
  const int hoehe = _gesamtHoehe();
  guint w = 0, h = 0;
  _flaeche.get_size(w, h);
  if (static_cast<int>(w) != breite || static_cast<int>(h) != hoehe) {
    _flaeche.set_size(breite, hoehe);
  }

  // The card with the keyboard focus, unless the focus is on its way to a card of its own.
  std::size_t fokusVorher = kKeinIndex;
  for (auto& k : _karten) {
    if (!_fokusKommt && k->menue.is_focus()) fokusVorher = k->index;
  }
  std::size_t erste = 0, bis = 0;
  // The first and the last card that are whole in view.
  std::size_t ersteGanze = 0, letzteGanze = 0;
  if (_anzahl > 0) {
    auto adj = _flaeche.get_vadjustment();
    const double seite = std::max(1, flaechenHoehe);
    const double wert = adj->get_value();
    // The first card whose bottom lies below the top of the view.
    std::size_t lo = 0, hi = _anzahl - 1;
    while (lo < hi) {
      const std::size_t mitte = lo + (hi - lo) / 2;
      if (_oben(mitte) + _zeilenHoehe <= wert) {
        lo = mitte + 1;
      } else {
        hi = mitte;
      }
    }
    erste = lo;
    bis = erste;
    // Up to the last card, or heading, that begins above the bottom of the view.
    while (bis < _anzahl && _oben(bis) - (_hatKopf(bis) ? _kopfHoehe : 0) < wert + seite) {
      ++bis;
    }
    bis = std::max(bis, erste + 1);
    ersteGanze = erste;
    if (_oben(ersteGanze) < wert && ersteGanze + 1 < bis) ++ersteGanze;
    letzteGanze = bis - 1;
    if (_oben(letzteGanze) + _zeilenHoehe - kAbstand > wert + seite && letzteGanze > ersteGanze) {
      --letzteGanze;
    }
  }
  const std::size_t noetig = bis - erste;
  if (_karten.size() < noetig) {
    while (_karten.size() < noetig) _neueKarte();
    // A bigger pool changes which card holds which index.
    for (auto& k : _karten) k->index = kKeinIndex;
  }
  // Card i % pool holds index i: a card that stays in view keeps its index, its texts and the
  // keyboard focus while the list scrolls.
  const int x = std::max(0, (breite - _kartenBreite) / 2);
  std::vector<bool> benutzt(_karten.size(), false);
  for (std::size_t i = erste; i < bis; ++i) {
    const std::size_t platz = i % _karten.size();
    Karte& k = *_karten[platz];
    benutzt[platz] = true;
    _binde(k, i);
    int sw = 0, sh = 0;
    k.rahmen.get_size_request(sw, sh);
    if (sw != _kartenBreite || sh != _zeilenHoehe - kAbstand) {
      k.rahmen.set_size_request(_kartenBreite, _zeilenHoehe - kAbstand);
    }
    const int y = _oben(i);
    if (k.x != x || k.y != y) {
      k.x = x;
      k.y = y;
      _flaeche.move(k.rahmen, x, y);
    }
    if (!k.rahmen.get_visible()) k.rahmen.show();
  }
  for (std::size_t p = 0; p < _karten.size(); ++p) {
    if (!benutzt[p] && _karten[p]->rahmen.get_visible()) {
      _karten[p]->rahmen.hide();
      _karten[p]->index = kKeinIndex;
    }
  }
  // The headings of the cards in view, from a pool of their own.
  std::size_t kopfNr = 0;
  if (_quelle.ueberschrift && _kopfHoehe > 0) {
    const auto von = std::lower_bound(_koepfe.begin(), _koepfe.end(), erste);
    for (auto it = von; it != _koepfe.end() && *it < bis; ++it, ++kopfNr) {
      Gtk::Label& kopf = kopfNr < _kopfLabels.size() ? *_kopfLabels[kopfNr] : _neuerKopf();
      const std::string text = _quelle.ueberschrift(*it);
      if (kopf.get_text() != text) kopf.set_text(text);
      kopf.set_size_request(_kartenBreite, _kopfHoehe - kAbstand);
      _flaeche.move(kopf, x, _oben(*it) - _kopfHoehe);
      if (!kopf.get_visible()) kopf.show();
    }
  }
  for (std::size_t p = kopfNr; p < _kopfLabels.size(); ++p) {
    if (_kopfLabels[p]->get_visible()) _kopfLabels[p]->hide();
  }
  _fuellt = false;
  // The focused card scrolled out of view (the wheel, the bar): hidden, its focus would go
  // nowhere, and the window's keys (Alt+Left, Escape, Ctrl+Z) would be dead; recycled, it would
  // name a card out of view. The focus moves to the nearest whole card in view.
  if (fokusVorher != kKeinIndex && (fokusVorher < erste || fokusVorher >= bis) && bis > erste) {
    const std::size_t ziel = fokusVorher < erste ? ersteGanze : letzteGanze;
    _karten[ziel % _karten.size()]->menue.grab_focus();
  }
  _sichtbarBis.emit(bis);
}

void KartenListe::setAnzahl(std::size_t anzahl, std::vector<std::size_t> koepfe) {
  // The heading height is measured with the first heading there is.
  if (_koepfe.empty() != koepfe.empty()) _zeilenHoehe = 0;
  _anzahl = anzahl;
  _koepfe = std::move(koepfe);
  ++_stand;
  auto adj = _flaeche.get_vadjustment();
  if (_zeilenHoehe > 0) {
    // A shorter list must not leave the view scrolled past its end.
    const double ende = std::max(0.0, double(_gesamtHoehe()) - adj->get_page_size());
    if (adj->get_value() > ende) adj->set_value(ende);
  }
  _fuelle();
}

void KartenListe::_zeige(std::size_t index) {
  auto adj = _flaeche.get_vadjustment();
  // Before the first layout the page is a pixel high, and every card would seem out of view.
  if (_zeilenHoehe == 0 || index >= _anzahl || adj->get_page_size() < _zeilenHoehe) return;
  // A card's heading comes into view with it.
  const double oben = _oben(index) - (_hatKopf(index) ? _kopfHoehe - kAbstand : 0);
  const double unten = _oben(index) + _zeilenHoehe - kAbstand;
  const double seite = adj->get_page_size();
  if (oben - kAbstand < adj->get_value()) {
    adj->set_value(oben - kAbstand);
  } else if (seite > 0 && unten + kAbstand > adj->get_value() + seite) {
    adj->set_value(unten + kAbstand - seite);
  }
}

void KartenListe::fokussiere(std::size_t index) {
  if (index >= _anzahl) return;
  // The focus goes to `index` right after: no card on the way takes it meanwhile.
  _fokusKommt = true;
  _zeige(index);
  _fuelle();
  _fokusKommt = false;
  for (auto& k : _karten) {
    if (k->index == index) {
      k->menue.grab_focus();
      return;
    }
  }
}

KartenListe::Karte* KartenListe::_karteMitFokus() {
  for (auto& k : _karten) {
    if (k->menue.is_focus() && k->index < _anzahl) return k.get();
  }
  return nullptr;
}

bool KartenListe::_onKey(GdkEventKey* event) {
  Karte* k = _karteMitFokus();
  if (!k) return false;
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  const std::size_t i = k->index;
  const std::size_t seite =
      _zeilenHoehe > 0 ? std::max<std::size_t>(
                             1, static_cast<std::size_t>(
                                    _flaeche.get_vadjustment()->get_page_size() / _zeilenHoehe))
                       : 1;
  if (event->keyval == GDK_KEY_Menu || (event->keyval == GDK_KEY_F10 && mods == GDK_SHIFT_MASK)) {
    _menue.emit(i, k->menue);
    return true;
  }
  if (mods != 0) return false;
  switch (event->keyval) {
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      fokussiere(std::min(i + 1, _anzahl - 1));
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      fokussiere(i > 0 ? i - 1 : 0);
      return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      fokussiere(std::min(i + seite, _anzahl - 1));
      return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      fokussiere(i > seite ? i - seite : 0);
      return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      fokussiere(0);
      return true;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      fokussiere(_anzahl - 1);
      return true;
    default:
      return false;
  }
}

}  // namespace orvel
