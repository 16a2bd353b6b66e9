/*
 * Lays out a year's pay figures as one scrolling page with a button bar below it, and keeps the
 * page in step with its state object. _baue creates and wires the widgets once; _redraw, which is
 * handed to the host, then pulls figures and finished texts from the state, while buttons and
 * charts only call methods of the state. The three tables are renewed on different terms: the
 * allowance table when its key changes, the main table when stand() changes, the table of paid and
 * open sums at each redraw. If the figures are still loading when the page is shown, a later
 * redraw sets the focus.
 */
#include "screens/jahres_uebersicht_seite.h"

#include "util/kurz_namen.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

using State = JahresUebersichtState;
// The longest label in the legend; longer names lose their middle.
constexpr double kLegendenZeichen = 24;

// Sets a width of 60 characters; a caller that wants another one sets it after this call, as _baue
// does with 45 and 70.
void satz(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_max_width_chars(60);
}

// The text is escaped because it goes in as markup: a bare "&" in it would make the markup
// invalid.
void ueberschrift(Gtk::Label& label, const std::string& text) {
  label.set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  label.set_xalign(0);
}

// A cell of a table: bold for headings and totals, numbers to the right.
std::unique_ptr<Gtk::Label> tabellenZelle(const std::string& text, bool fett, bool zahl) {
  auto l = std::make_unique<Gtk::Label>();
  if (fett) {
    l->set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  } else {
    l->set_text(text);
  }
  l->set_xalign(zahl ? 1 : 0);
  return l;
}

// The position is the employer's index in the list of rows. The colour is copied into the draw
// handler, so a square keeps it for life and a changed order needs new squares.
std::unique_ptr<Gtk::DrawingArea> farbFeld(std::size_t position) {
  auto feld = std::make_unique<Gtk::DrawingArea>();
  feld->set_size_request(12, 12);
  feld->set_valign(Gtk::ALIGN_CENTER);
  const Gdk::RGBA f = farbeAus(State::gemeindeFarbe(position));
  feld->signal_draw().connect([f](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(f.get_red(), f.get_green(), f.get_blue());
    cr->paint();
    return true;
  });
  return feld;
}

}  // namespace

JahresUebersichtSeite::JahresUebersichtSeite(UiHost& host, const std::string&)
    : _host(host), _state(host, host.app()) {
  setTitle(State::kTitel);
  _baue();
  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
}

// Runs once, before the first _redraw. The order of the packing is the reading order: period,
// notes, allowance, then the two columns with table and chart.
void JahresUebersichtSeite::_baue() {
  _spalte.set_margin_top(16);
  _spalte.set_margin_bottom(16);
  _spalte.set_margin_start(20);
  _spalte.set_margin_end(20);

  _zeitraumLabel.set_text_with_mnemonic(mitKuerzel(State::kZeitraumLabel, 'Z'));
  _zeitraumLabel.set_mnemonic_widget(_zeitraum);
  _zeitraum.get_accessible()->set_name(State::kZeitraumLabel);
  _zeitraum.signal_changed().connect([this] {
    // The row number is -1 while nothing is chosen, as after remove_all(), and would turn into a
    // huge index in the cast. _zeichnet keeps out the changes that _redraw makes itself.
    if (!_zeichnet && _zeitraum.get_active_row_number() >= 0) {
      _state.waehleZeitraum(static_cast<std::size_t>(_zeitraum.get_active_row_number()));
    }
  });
  setzeBeschriftung(_pdf, State::kAlsPdf, 'P');
  _pdf.signal_clicked().connect([this] { _state.alsPdfSpeichern(); });
  setzeBeschriftung(_drucken, State::kDrucken, 'r');
  _drucken.set_image_from_icon_name("printer-symbolic", Gtk::ICON_SIZE_BUTTON);
  _drucken.set_always_show_image(true);
  _drucken.signal_clicked().connect([this] { _state.drucken(); });
  _kopf.pack_start(_zeitraumLabel, Gtk::PACK_SHRINK);
  _kopf.pack_start(_zeitraum, Gtk::PACK_SHRINK);
  _spalte.pack_start(_kopf, Gtk::PACK_SHRINK);
  // The allowance's table grows with the employers and the chart takes the focus: the
  // screen's own buttons stay in the bar below, whatever is scrolled into view.
  aktionsLeiste(_aktionen);
  // pack_end fills from the far end inwards: the print button, packed first, stands outermost, and
  // the PDF button beside it.
  _aktionen.pack_end(_drucken, Gtk::PACK_SHRINK);
  _aktionen.pack_end(_pdf, Gtk::PACK_SHRINK);

  satz(_leer);
  _spalte.pack_start(_leer, Gtk::PACK_SHRINK);
  satz(_satzHinweis);
  _spalte.pack_start(_satzHinweis, Gtk::PACK_SHRINK);
  _baueFreibetrag();

  _tabelle.set_column_spacing(14);
  _tabelle.set_row_spacing(4);
  _links.pack_start(_tabelle, Gtk::PACK_SHRINK);
  satz(_kmHinweise);
  _kmHinweise.set_max_width_chars(45);
  _links.pack_start(_kmHinweise, Gtk::PACK_SHRINK);
  satz(_fahrten);
  _fahrten.set_max_width_chars(45);
  _links.pack_start(_fahrten, Gtk::PACK_SHRINK);
  ueberschrift(_abrechnungenTitel, State::kAbrechnungenTitel);
  _abrechnungen.set_column_spacing(16);
  _abrechnungen.set_row_spacing(2);
  _links.pack_start(_abrechnungenTitel, Gtk::PACK_SHRINK);
  _links.pack_start(_abrechnungen, Gtk::PACK_SHRINK);
  _inhalt.pack_start(_links, Gtk::PACK_SHRINK);

  _monate.set_hexpand(true);
  _monate.signalSchritt().connect([this](int richtung) {
    // Only the sign counts: below zero goes back one section, anything else goes forward.
    if (richtung < 0) {
      _state.vorigerAbschnitt();
    } else {
      _state.naechsterAbschnitt();
    }
  });
  _monate.signalGeklickt().connect([this](std::size_t index) { _state.waehleAbschnitt(index); });
  satz(_abschnittText);
  _abschnittText.set_max_width_chars(70);
  _rechts.pack_start(_abschnitteTitel, Gtk::PACK_SHRINK);
  _rechts.pack_start(_monate, Gtk::PACK_SHRINK);
  _legende.set_selection_mode(Gtk::SELECTION_NONE);
  _legende.set_max_children_per_line(3);
  _legende.set_column_spacing(12);
  _legende.set_can_focus(false);
  _rechts.pack_start(_legende, Gtk::PACK_SHRINK);
  _rechts.pack_start(_abschnittText, Gtk::PACK_SHRINK);
  ueberschrift(_gruppenTitel, State::kGruppenTitel);
  _gruppenTitel.set_margin_top(12);
  // Under the table, so that both charts fit beside it on a small screen.
  _links.pack_start(_gruppenTitel, Gtk::PACK_SHRINK);
  _links.pack_start(_gruppen, Gtk::PACK_SHRINK);
  _inhalt.pack_start(_rechts, Gtk::PACK_EXPAND_WIDGET);
  _spalte.pack_start(_inhalt, Gtk::PACK_SHRINK);

  // There is no sideways scrolling, so the window can never be narrower than the column's minimum
  // width. That is why the long texts wrap and the names in the table may be cut.
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_aktionen, Gtk::PACK_SHRINK);
  // Comes before the first _redraw, whose zeigeWenn calls then settle which parts stay visible.
  show_all();
}

// Called in the middle of _baue, because the block is packed into _spalte at its end and so lands
// between the notes and the columns.
void JahresUebersichtSeite::_baueFreibetrag() {
  ueberschrift(_freibetragTitel, State::kFreibetragTitel);
  for (Gtk::Label* l : {&_einnahmen, &_genutzt, &_ausgeschoepft, &_grenzen}) satz(*l);
  _grenzen.get_style_context()->add_class("dim-label");
  _balken.set_size_request(360, 14);
  _balken.set_halign(Gtk::ALIGN_START);
  // Both shares are fractions of the bar's width, and the planned piece starts where the played
  // one ends. With 0.5 and 0.25 on 360 pixels, the full colour runs from 0 to 180 and the pale one
  // from 180 to 270. The state is read at each drawing, so queue_draw() is enough to update the
  // bar.
  _balken.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double b = _balken.get_allocated_width(), h = _balken.get_allocated_height();
    // The empty part takes the theme's text colour at low opacity, so that it stands out from a
    // light background as well as from a dark one.
    const Gdk::RGBA text = _balken.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);
    cr->set_source_rgba(text.get_red(), text.get_green(), text.get_blue(), 0.15);
    cr->rectangle(0, 0, b, h);
    cr->fill();
    const double gespielt = _state.balkenGespielt() * b, geplant = _state.balkenGeplant() * b;
    cr->set_source_rgb(0.2, 0.5, 0.8);
    cr->rectangle(0, 0, gespielt, h);
    cr->fill();
    cr->set_source_rgba(0.2, 0.5, 0.8, 0.45);
    cr->rectangle(gespielt, 0, geplant, h);
    cr->fill();
    return true;
  });
  _anteile.set_column_spacing(14);
  _anteile.set_row_spacing(4);
  setzeBeschriftung(_uebernehmen, State::kAufteilungUebernehmen, 'A');
  // Hands over the fields of all employers together, keyed by their number and just as typed;
  // nothing is parsed or checked here.
  _uebernehmen.signal_clicked().connect([this] {
    std::map<std::int64_t, std::string> texte;
    for (const auto& [nr, feld] : _aufteilung) texte[nr] = feld->get_text();
    _state.aufteilungUebernehmen(texte);
  });
  setzeBeschriftung(_nachReihenfolge, State::kNachReihenfolge, 'f');
  _nachReihenfolge.signal_clicked().connect([this] { _state.aufteilungZuruecksetzen(); });
  setzeBeschriftung(_jahresMappe, State::kJahresMappe, 'x');
  _jahresMappe.signal_clicked().connect([this] { _state.jahresMappeSpeichern(); });
  _freibetragKnoepfe.pack_start(_uebernehmen, Gtk::PACK_SHRINK);
  _freibetragKnoepfe.pack_start(_nachReihenfolge, Gtk::PACK_SHRINK);
  _freibetragKnoepfe.pack_end(_jahresMappe, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_freibetragTitel, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_einnahmen, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_genutzt, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_balken, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_ausgeschoepft, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_anteile, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_freibetragKnoepfe, Gtk::PACK_SHRINK);
  _freibetrag.pack_start(_grenzen, Gtk::PACK_SHRINK);
  _freibetrag.set_margin_bottom(8);
  _spalte.pack_start(_freibetrag, Gtk::PACK_SHRINK);
}

// The texts and the bar are renewed at each call, the table only when its key differs from the
// last one shown. A redraw with equal figures thus keeps a half-typed entry and the focus in it.
void JahresUebersichtSeite::_zeigeFreibetrag() {
  const auto& jahr = _state.freibetrag();
  zeigeWenn(_freibetrag, jahr.has_value() && !_state.leerText());
  // The old cells and their key stay as they are behind the hidden block. If the same figures come
  // back, the table still fits them.
  if (!jahr) return;
  _einnahmen.set_text(_state.einnahmenText());
  _genutzt.set_text(_state.genutztText());
  _ausgeschoepft.set_text(_state.ausgeschoepftText());
  _grenzen.set_text(State::kFreibetragGrenzen);
  _balken.get_accessible()->set_name(_state.genutztText());
  _balken.queue_draw();

  // The key strings together what the cells show. For 2026 and an employer 3 with 120000 cents of
  // income, a share of 100000 cents and the entry "1000", it reads "2026|3:120000:100000:1000".
  // The separators keep neighbouring numbers apart, so that 1 and 23 do not read like 12 and 3.
  std::string schluessel = std::to_string(jahr->jahr());
  for (const auto& g : jahr->dienstgeber()) {
    schluessel += "|" + std::to_string(g.nr) + ":" + std::to_string(g.einnahmen.cent()) + ":" +
                  std::to_string(jahr->anteil(g).cent()) + ":" + _state.aufteilungText(g.nr);
  }
  if (schluessel == _gezeigteAnteile) return;
  _gezeigteAnteile = schluessel;
  for (auto& zelle : _anteilZellen) _anteile.remove(*zelle);
  _anteilZellen.clear();
  // Must be emptied together with the cells: it holds plain pointers to entries that the line
  // above has just destroyed.
  _aufteilung.clear();
  // The grid does not own what is attached to it. Each cell lives in _anteilZellen until the next
  // rebuild, so one that was not stored there would vanish at once.
  const auto label = [&](const std::string& text, int spalte, int zeile, bool fett, bool zahl) {
    auto l = tabellenZelle(text, fett, zahl);
    _anteile.attach(*l, spalte, zeile);
    _anteilZellen.push_back(std::move(l));
  };
  label(State::kSpalteDienstgeber, 1, 0, true, false);
  label(State::kSpalteEinnahmen, 2, 0, true, true);
  label(State::kSpalteAnteil, 3, 0, true, true);
  label(State::kSpalteAufteilung, 4, 0, true, false);
  // The colour an employer has in the table and charts above: it goes with its row there.
  const auto position = [&](std::int64_t gemeindeNr) {
    // An employer without a row above gets the first position that no row uses: with three rows
    // that is 3, and two such employers would share it.
    const auto& zeilen = _state.zeilen();
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
      if (zeilen[i].gemeindeNr == gemeindeNr) return i;
    }
    return zeilen.size();
  };
  int zeile = 1;
  for (const auto& g : jahr->dienstgeber()) {
    auto farbe = farbFeld(position(g.nr));
    _anteile.attach(*farbe, 0, zeile);
    _anteilZellen.push_back(std::move(farbe));
    label(g.name, 1, zeile, false, false);
    label(State::euro(g.einnahmen), 2, zeile, false, true);
    label(State::euro(jahr->anteil(g)), 3, zeile, false, true);
    auto feld = std::make_unique<Gtk::Entry>();
    feld->set_width_chars(10);
    // The entry holds only the split set by hand. When it is empty, the placeholder shows the
    // share that follows from the order.
    feld->set_text(_state.aufteilungText(g.nr));
    feld->set_placeholder_text(State::euro(g.anteilNachReihenfolge));
    feld->get_accessible()->set_name(std::string(State::kSpalteAufteilung) + " " + g.name);
    _aufteilung[g.nr] = feld.get();
    _anteile.attach(*feld, 4, zeile);
    _anteilZellen.push_back(std::move(feld));
    auto knopf = std::make_unique<Gtk::Button>(State::kErklaerung);
    knopf->set_tooltip_text("Erklärung zum Freibetrag für " + g.name + " als PDF speichern");
    knopf->get_accessible()->set_name("Erklärung für " + g.name);
    // The number is copied for the handler, because g refers to an element of the state's list and
    // is gone by the time of a click.
    const std::int64_t nr = g.nr;
    knopf->signal_clicked().connect([this, nr] { _state.erklaerungSpeichern(nr); });
    _anteile.attach(*knopf, 5, zeile);
    _anteilZellen.push_back(std::move(knopf));
    ++zeile;
  }
  _anteile.show_all();
}

// Renews the table, the legend and the two texts below the table from the same list of rows, so
// that index, colour and name agree in all of them. Column 0 holds the colour, 1 to 5 the figures
// under their headings, and 6 a warning sign where there is one.
void JahresUebersichtSeite::_baueTabelle() {
  for (auto& zelle : _zellen) _tabelle.remove(*zelle);
  _zellen.clear();
  const auto label = [&](const std::string& text, int spalte, int zeile, bool fett, bool zahl) {
    auto l = tabellenZelle(text, fett, zahl);
    if (!zahl) {
      // Names of one kind differ at their ends ("… Nord", "… Süd"): those stay. A name asks
      // for up to 44 characters and is cut only when the window gives it less (its minimum
      // stays small, so that a narrow window still shows the page's buttons).
      l->set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
      l->set_max_width_chars(44);
      l->set_tooltip_text(text);
    }
    _tabelle.attach(*l, spalte, zeile);
    _zellen.push_back(std::move(l));
  };
  const auto zeile = [&](const State::Zeile& z, int nr, bool fett) {
    label(z.name, 1, nr, fett, false);
    label(std::to_string(z.anzahl), 2, nr, fett, true);
    label(State::stunden(z.stunden), 3, nr, fett, true);
    // A missing amount is not a zero: it gets a text of its own instead of a sum in euros.
    label(z.betrag ? State::euro(*z.betrag) : State::kOhneBetrag, 4, nr, fett, true);
    label(State::kilometer(z.km), 5, nr, fett, true);
    // The total passes through here too and can carry a sign, but the text below the table gathers
    // the hints of the employers alone.
    const std::string hinweis = State::kmHinweis(z);
    if (!hinweis.empty()) {
      auto bild = std::make_unique<Gtk::Image>();
      bild->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_MENU);
      bild->set_tooltip_text(hinweis);
      bild->get_accessible()->set_name(hinweis);
      _tabelle.attach(*bild, 6, nr);
      _zellen.push_back(std::move(bild));
    }
  };

  label(State::kSpalteDienstgeber, 1, 0, true, false);
  label(State::kSpalteDienste, 2, 0, true, true);
  label(State::kSpalteStunden, 3, 0, true, true);
  label(State::kSpalteVerguetung, 4, 0, true, true);
  label(State::kSpalteKm, 5, 0, true, true);
  // Row 0 holds the headings, so the employer in row 1 has colour 0. With two employers the
  // separator lands in row 3 and the total in row 4.
  int nr = 1;
  std::string hinweise;
  std::string fahrten = State::kFahrtenTitel;
  for (const auto& z : _state.zeilen()) {
    auto farbe = farbFeld(static_cast<std::size_t>(nr - 1));
    _tabelle.attach(*farbe, 0, nr);
    _zellen.push_back(std::move(farbe));
    zeile(z, nr++, false);
    const std::string hinweis = State::kmHinweis(z);
    if (!hinweis.empty()) hinweise += (hinweise.empty() ? "" : "\n") + hinweis;
    fahrten += "\n" + z.name + ": " + State::fahrtText(z);
  }
  fahrten += "\n" + std::string(State::kSumme) + ": " + State::fahrtText(_state.summe());
  auto trenner = std::make_unique<Gtk::Separator>();
  _tabelle.attach(*trenner, 1, nr++, 5, 1);
  _zellen.push_back(std::move(trenner));
  zeile(_state.summe(), nr, true);
  _tabelle.show_all();

  // The flow box wraps each entry in a child of its own, and these wrappers are what
  // get_children() returns. They go first; the entries themselves are destroyed by the clear().
  for (Gtk::Widget* kind : _legende.get_children()) _legende.remove(*kind);
  _legendenEintraege.clear();
  std::vector<std::string> namen;
  for (const auto& z : _state.zeilen()) namen.push_back(z.name);
  // The shortened names are read by the same index as the full ones and the colours. A tooltip
  // with the full name is added only where the two differ.
  const auto texte = eindeutigeKurzNamen(namen, kLegendenZeichen, zeichenAnzahl);
  for (std::size_t i = 0; i < texte.size(); ++i) {
    auto eintrag = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto feld = farbFeld(i);
    auto name = std::make_unique<Gtk::Label>(texte[i]);
    name->set_xalign(0);
    if (texte[i] != namen[i]) name->set_tooltip_text(namen[i]);
    eintrag->pack_start(*feld, Gtk::PACK_SHRINK);
    eintrag->pack_start(*name, Gtk::PACK_SHRINK);
    _legende.add(*eintrag);
    // The legend is read through the chart's description; it needs no stop of its own.
    if (Gtk::Widget* huelle = eintrag->get_parent()) huelle->set_can_focus(false);
    // Square, label and box are all stored, since packing a widget into the box does not hand over
    // its ownership.
    _legendenEintraege.push_back(std::move(feld));
    _legendenEintraege.push_back(std::move(name));
    _legendenEintraege.push_back(std::move(eintrag));
  }
  _legende.show_all();
  _kmHinweise.set_text(hinweise);
  zeigeWenn(_kmHinweise, !hinweise.empty());
  _fahrten.set_text(fahrten);
  zeigeWenn(_fahrten, !_state.zeilen().empty());
}

// Built anew at each redraw. That costs the user nothing here, since the cells are plain labels
// without input or focus.
void JahresUebersichtSeite::_zeigeAbrechnungen() {
  for (auto& zelle : _abrechnungsZellen) _abrechnungen.remove(*zelle);
  _abrechnungsZellen.clear();
  const auto& stand = _state.abrechnungsStand();
  int reihe = 0;
  // Takes the row by reference, so each cell lands in the row that `reihe` holds at the time of
  // the call.
  const auto zelle = [&](const std::string& text, int spalte, bool fett, bool zahl) {
    _abrechnungsZellen.push_back(tabellenZelle(text, fett, zahl));
    _abrechnungen.attach(*_abrechnungsZellen.back(), spalte, reihe);
  };
  if (!stand.empty()) {
    zelle("Dienstgeber", 0, true, false);
    zelle("bezahlt", 1, true, true);
    zelle("offen", 2, true, true);
    ++reihe;
  }
  for (const auto& s : stand) {
    zelle(s.gemeinde, 0, false, false);
    zelle(s.bezahlt.text(), 1, false, true);
    zelle(s.offen.text(), 2, false, true);
    ++reihe;
  }
  _abrechnungen.show_all();
  zeigeWenn(_abrechnungenTitel, !stand.empty());
  zeigeWenn(_abrechnungen, !stand.empty());
}

void JahresUebersichtSeite::_redraw() {
  _zeichnet = true;
  std::vector<std::string> zeitraeume;
  for (const auto& z : _state.zeitraeume()) zeitraeume.push_back(z.text);
  // The box is refilled only when its texts have changed. remove_all() also drops the choice, so
  // the active row is set afterwards in every case.
  if (zeitraeume != _gezeigteZeitraeume) {
    _zeitraum.remove_all();
    for (const std::string& text : zeitraeume) _zeitraum.append(text);
    _gezeigteZeitraeume = std::move(zeitraeume);
  }
  _zeitraum.set_active(static_cast<int>(_state.zeitraumIndex()));
  const auto leer = _state.leerText();
  _leer.set_text(leer.value_or(""));
  zeigeWenn(_leer, leer.has_value());
  zeigeWenn(_inhalt, !leer.has_value());
  zeigeWenn(_aktionen, !leer.has_value());
  zeigeWenn(_pdf, !leer.has_value());
  // Only once there is a saved file to print.
  zeigeWenn(_drucken, !leer.has_value() && _state.letztePdf().has_value());
  // Depends on the periods alone: the box stays when the chosen period has nothing to show, so
  // that another one can be picked.
  zeigeWenn(_kopf, !_state.zeitraeume().empty());
  const auto hinweis = _state.satzHinweis();
  _satzHinweis.set_text(hinweis.value_or(""));
  zeigeWenn(_satzHinweis, hinweis.has_value());
  _zeigeFreibetrag();
  _zeigeAbrechnungen();

  // These parts are rebuilt only when the state's stand() has moved on. The chart's data and its
  // chosen section are set further down, outside this test, at every redraw.
  if (_gezeigterStand != _state.stand()) {
    _gezeigterStand = _state.stand();
    _baueTabelle();
    ueberschrift(_abschnitteTitel, _state.abschnitteTitel());
    _gruppen.setDaten(_state.gruppen());
    _gruppen.get_accessible()->set_name(State::kGruppenTitel);
    _gruppen.get_accessible()->set_description(_state.gruppenBeschreibung());
    _monate.get_accessible()->set_description(_state.abschnitteBeschreibung());
  }
  // The colours go by row index, as in the table and the legend, so an employer looks the same in
  // all three.
  std::vector<std::string> farben;
  for (std::size_t i = 0; i < _state.zeilen().size(); ++i) {
    farben.push_back(State::gemeindeFarbe(i));
  }
  _monate.setDaten(_state.abschnitte(), farben, _state.gewaehlterAbschnitt());
  const std::string auswahl = _state.gewaehlterAbschnittText();
  _abschnittText.set_text(auswahl);
  // The name carries the chosen month, so that a screen reader says it at each step.
  _monate.get_accessible()->set_name(_state.gewaehlterAbschnitt()
                                         ? _state.abschnitteTitel() + " – " + auswahl
                                         : _state.abschnitteTitel());
  _zeichnet = false;
  // An empty `leer` also counts as different from the loading text. The focus is therefore set as
  // soon as the loading is over, whether figures came or a text saying that there are none, and
  // onShown() then takes the flag down.
  if (_fokusNachLaden && leer != std::string(State::kLaedt)) onShown();
}

void JahresUebersichtSeite::onShown() {
  // The figures come from the worker: the focus goes where it belongs once they are there.
  _fokusNachLaden = _state.leerText() == std::string(State::kLaedt);
  if (_fokusNachLaden) return;
  // The chart gets the focus if there is content, otherwise the period box if there is a period to
  // choose; with neither, the focus is left alone.
  if (_inhalt.get_visible()) {
    _monate.grab_focus();
  } else if (_zeitraum.get_visible()) {
    _zeitraum.grab_focus();
  }
  // The chart takes the keys, but the page opens at its top: year, allowance and headings
  // first. Scrolling to the focused chart happens with the next layout, so this follows it.
  zumAnfang();
  // mem_fun ties the call to the page's life: if the page is destroyed before the idle turn comes,
  // the call is dropped. The low priority puts it behind GTK's own layout and drawing.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &JahresUebersichtSeite::zumAnfang),
                                   Glib::PRIORITY_LOW);
}

// Moves only the view; the focus stays where onShown() has put it.
void JahresUebersichtSeite::zumAnfang() {
  auto senkrecht = _scroller.get_vadjustment();
  senkrecht->set_value(senkrecht->get_lower());
}

}  // namespace orvel
