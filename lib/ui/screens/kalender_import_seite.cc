#include "screens/kalender_import_seite.h"

#include "util/zeit.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

KalenderImportSeite::KalenderImportSeite(UiHost& host, const std::string&)
    : _host(host), _state(host, host.app()) {
  setTitle(KalenderImportState::kTitel);
  _spalte.set_margin_top(16);
  _spalte.set_margin_bottom(16);
  _spalte.set_margin_start(16);
  _spalte.set_margin_end(16);

  setzeBeschriftung(_datei, KalenderImportState::kDateiWaehlen, 'K');
  _datei.set_halign(Gtk::ALIGN_START);
  _datei.signal_clicked().connect([this] { _state.dateiWaehlen(); });

  _abonnementText.set_text(KalenderImportState::kAbonnement);
  _abonnementText.set_xalign(0);
  _adresse.set_hexpand(true);
  _adresse.set_placeholder_text("webcal://…");
  setzeBeschriftung(_abonnement, KalenderImportState::kAbonnementLaden, 'A');
  _abonnement.signal_clicked().connect([this] { _state.abonnementLaden(_adresse.get_text()); });
  _adresse.signal_activate().connect([this] { _state.abonnementLaden(_adresse.get_text()); });
  _abonnementZeile.pack_start(_adresse, Gtk::PACK_EXPAND_WIDGET);
  _abonnementZeile.pack_start(_abonnement, Gtk::PACK_SHRINK);

  _zeitraum.set_homogeneous(true);
  for (DatumZeitFeld* feld : {&_von, &_bis}) {
    _zeitraum.pack_start(*feld, Gtk::PACK_EXPAND_WIDGET);
    feld->setNurDatum(true);
    feld->setJetztVorbelegen(false);
    feld->setHeute([this] { return _host.app().uhr().jetzt(); });
    feld->signalChanged().connect([this] {
      if (!_zeichnet) _zeitraumGeaendert();
    });
  }

  _hinweise.set_xalign(0);
  _hinweise.set_line_wrap(true);
  _hinweise.set_max_width_chars(60);

  _baueVorschau();

  setzeBeschriftung(_uebernehmen, KalenderImportState::kUebernehmen, 'b');
  _uebernehmen.get_style_context()->add_class("orvel-gruen");
  _uebernehmen.set_halign(Gtk::ALIGN_CENTER);
  _uebernehmen.signal_clicked().connect([this] { _state.uebernehmen(); });

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_datei, &_abonnementText, &_abonnementZeile, &_zeitraum, &_hinweise}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  // The source and the notes above, as tall as they are up to a third of a small window; the
  // preview takes the rest and scrolls by itself.
  _scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  _scroller.set_propagate_natural_height(true);
  _scroller.set_max_content_height(260);
  _scroller.add(_spalte);
  pack_start(_scroller, Gtk::PACK_SHRINK);
  _vorschauRahmen.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  _vorschauRahmen.set_margin_start(16);
  _vorschauRahmen.set_margin_end(16);
  _vorschauRahmen.set_vexpand(true);
  _vorschauRahmen.add(_vorschau);
  pack_start(_vorschauRahmen, Gtk::PACK_EXPAND_WIDGET);
  aktionsLeiste(_aktionen);
  _aktionen.pack_start(_uebernehmen, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_aktionen, Gtk::PACK_SHRINK);

  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
  show_all_children();
}

void KalenderImportSeite::_zeitraumGeaendert() {
  if (!_von.wert() || !_bis.wert()) return;
  _state.setZeitraum(*_von.wert(), *_bis.wert());
}

void KalenderImportSeite::_fuelle(
    const Glib::RefPtr<Gtk::ListStore>& liste,
    const std::vector<std::pair<std::int64_t, std::string>>& eintraege) {
  liste->clear();
  Eintrag spalten;
  for (const auto& [id, name] : eintraege) {
    auto zeile = *liste->append();
    zeile[spalten.id] = id;
    zeile[spalten.name] = name;
  }
}

std::optional<std::size_t> KalenderImportSeite::_zeile(
    const Gtk::TreeModel::const_iterator& iter) const {
  if (!iter) return std::nullopt;
  const int nr = (*iter)[_nummer.nr];
  if (nr < 0 || static_cast<std::size_t>(nr) >= _state.zeilen().size()) return std::nullopt;
  return static_cast<std::size_t>(nr);
}

std::optional<std::size_t> KalenderImportSeite::_zeile(const Glib::ustring& pfad) const {
  return _zeile(Gtk::TreeModel::const_iterator(_zeilen->get_iter(pfad)));
}

void KalenderImportSeite::_textSpalte(const char* titel, int breite,
                                      std::function<std::string(std::size_t)> text) {
  auto* spalte = Gtk::manage(new Gtk::TreeViewColumn(titel));
  auto* zelle = Gtk::manage(new Gtk::CellRendererText());
  zelle->property_ellipsize() = Pango::ELLIPSIZE_END;
  spalte->pack_start(*zelle, true);
  spalte->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  spalte->set_fixed_width(breite);
  spalte->set_resizable(true);
  spalte->set_cell_data_func(*zelle, [this, zelle, text = std::move(text)](
                                         Gtk::CellRenderer*, const Gtk::TreeModel::iterator& it) {
    const auto nr = _zeile(Gtk::TreeModel::const_iterator(it));
    zelle->property_text() = nr ? text(*nr) : std::string();
  });
  _vorschau.append_column(*spalte);
}

void KalenderImportSeite::_auswahlSpalte(
    const char* titel, int breite, Glib::RefPtr<Gtk::ListStore> eintraege,
    const std::map<std::int64_t, std::string>& namen,
    std::function<std::optional<std::int64_t>(std::size_t)> gewaehlt,
    std::function<void(std::size_t, std::int64_t)> waehlen) {
  auto* spalte = Gtk::manage(new Gtk::TreeViewColumn(titel));
  auto* zelle = Gtk::manage(new Gtk::CellRendererCombo());
  zelle->property_model() = eintraege;
  zelle->property_text_column() = _eintrag.name.index();
  zelle->property_has_entry() = false;
  zelle->property_editable() = true;
  zelle->property_ellipsize() = Pango::ELLIPSIZE_END;
  spalte->pack_start(*zelle, true);
  spalte->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  spalte->set_fixed_width(breite);
  spalte->set_resizable(true);
  spalte->set_cell_data_func(*zelle, [this, zelle, namen = &namen, gewaehlt = std::move(gewaehlt)](
                                         Gtk::CellRenderer*, const Gtk::TreeModel::iterator& it) {
    const auto nr = _zeile(Gtk::TreeModel::const_iterator(it));
    std::string name;
    if (const auto id = nr ? gewaehlt(*nr) : std::nullopt) {
      if (auto n = namen->find(*id); n != namen->end()) name = n->second;
    }
    zelle->property_text() = name;
  });
  zelle->signal_changed().connect(
      [this, waehlen = std::move(waehlen)](const Glib::ustring& pfad,
                                           const Gtk::TreeModel::iterator& gewaehlterEintrag) {
        const auto nr = _zeile(pfad);
        if (!nr || !gewaehlterEintrag || _zeichnet) return;
        const gint64 id = (*gewaehlterEintrag)[_eintrag.id];
        waehlen(*nr, id);
      });
  _vorschau.append_column(*spalte);
}

void KalenderImportSeite::_baueVorschau() {
  _zeilen = Gtk::ListStore::create(_nummer);
  _gemeindeListe = Gtk::ListStore::create(_eintrag);
  _entgeltListe = Gtk::ListStore::create(_eintrag);
  _vorschau.get_accessible()->set_name("Vorschau");

  auto* haken = Gtk::manage(new Gtk::TreeViewColumn());
  auto* kasten = Gtk::manage(new Gtk::CellRendererToggle());
  kasten->property_activatable() = true;
  haken->pack_start(*kasten, false);
  haken->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  haken->set_fixed_width(36);
  haken->set_cell_data_func(*kasten,
                            [this, kasten](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& it) {
                              const auto nr = _zeile(Gtk::TreeModel::const_iterator(it));
                              kasten->property_active() = nr && _state.zeilen()[*nr].angehakt;
                            });
  kasten->signal_toggled().connect([this](const Glib::ustring& pfad) {
    if (const auto nr = _zeile(pfad); nr && !_zeichnet) {
      _state.setAngehakt(*nr, !_state.zeilen()[*nr].angehakt);
    }
  });
  _vorschau.append_column(*haken);

  using State = KalenderImportState;
  _textSpalte(State::kSpalteDatum, 150, [this](std::size_t i) { return _state.datumText(i); });
  _textSpalte(State::kSpalteZeit, 100, [this](std::size_t i) { return _state.zeitText(i); });
  _textSpalte(State::kSpalteTitel, 220,
              [this](std::size_t i) { return _state.zeilen()[i].termin.titel; });
  _textSpalte(State::kSpalteOrt, 170,
              [this](std::size_t i) { return _state.zeilen()[i].termin.ort; });
  _auswahlSpalte(
      State::kSpalteDienstgeber, 190, _gemeindeListe, _gemeindeNamen,
      [this](std::size_t i) { return _state.zeilen()[i].gemeindeId; },
      [this](std::size_t i, std::int64_t id) { _state.setGemeinde(i, id); });
  _auswahlSpalte(
      State::kSpalteVerguetung, 230, _entgeltListe, _entgeltNamen,
      [this](std::size_t i) { return _state.zeilen()[i].entgeltId; },
      [this](std::size_t i, std::int64_t id) { _state.setEntgelt(i, id); });
  _textSpalte(State::kSpalteStatus, 200, [this](std::size_t i) { return _state.statusText(i); });

  // Every row as tall as the first: nothing is measured for the rows out of view.
  _vorschau.set_fixed_height_mode(true);
  _vorschau.set_model(_zeilen);
  _vorschau.set_headers_visible(true);
  _vorschau.set_enable_search(false);
}

void KalenderImportSeite::_zeichneZeilen() {
  std::vector<std::string> schluessel;
  schluessel.reserve(_state.zeilen().size());
  for (const auto& z : _state.zeilen()) {
    schluessel.push_back(z.termin.uid + "\n" + z.termin.recurrenceId + "\n" +
                         std::to_string(z.termin.beginnMs));
  }
  std::vector<std::pair<std::int64_t, std::string>> gemeinden, entgelte;
  for (const auto& g : _state.gemeinden())
    gemeinden.emplace_back(g.gemeindeId, g.name.value_or(""));
  for (const auto& e : _state.entgelte()) {
    entgelte.emplace_back(e.entgeltId, e.artDesDienstes.value_or(""));
  }
  std::map<std::int64_t, std::string> gemeindeNamen(gemeinden.begin(), gemeinden.end());
  std::map<std::int64_t, std::string> entgeltNamen(entgelte.begin(), entgelte.end());
  if (gemeindeNamen != _gemeindeNamen) {
    _fuelle(_gemeindeListe, gemeinden);
    _gemeindeNamen = std::move(gemeindeNamen);
  }
  if (entgeltNamen != _entgeltNamen) {
    _fuelle(_entgeltListe, entgelte);
    _entgeltNamen = std::move(entgeltNamen);
  }
  if (schluessel != _gezeigt) {
    _gezeigt = std::move(schluessel);
    // Detached while it fills, so that the list does not follow each row.
    _vorschau.unset_model();
    _zeilen->clear();
    for (std::size_t i = 0; i < _gezeigt.size(); ++i) {
      (*_zeilen->append())[_nummer.nr] = static_cast<int>(i);
    }
    _vorschau.set_model(_zeilen);
  }
  zeigeWenn(_vorschauRahmen, !_state.zeilen().empty());
  _vorschau.queue_draw();
}

void KalenderImportSeite::_redraw() {
  _zeichnet = true;
  _von.setWert(_state.zeitraumVon());
  _bis.setWert(_state.zeitraumBis());
  std::string text;
  if (_state.fehler()) text = *_state.fehler();
  for (const std::string& h : _state.hinweise()) text += (text.empty() ? "" : "\n") + h;
  if (_state.bereitsUebernommen() > 0) {
    const std::size_t n = _state.bereitsUebernommen();
    text += (text.empty() ? "" : "\n") +
            (n == 1 ? std::string("1 Termin ist schon übernommen.")
                    : std::to_string(n) + " Termine sind schon übernommen.");
  }
  _hinweise.set_text(text);
  zeigeWenn(_hinweise, !text.empty());
  _zeichneZeilen();
  _uebernehmen.set_sensitive(_state.angehakt() > 0);
  _zeichnet = false;
}

void KalenderImportSeite::onShown() { _datei.grab_focus(); }

}  // namespace orvel
