#include "screens/kalender_import_seite.h"

#include "util/zeit.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

// A cell of the preview: up to `breite` characters on a line, wrapped at words where the
// window is narrow (two lines at 1024 pixels), never cut.
Gtk::Label* zelle(std::vector<std::unique_ptr<Gtk::Widget>>& zellen, const std::string& text,
                  int breite) {
  auto label = std::make_unique<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD);
  label->set_max_width_chars(breite);
  label->set_tooltip_text(text);
  Gtk::Label* roh = label.get();
  zellen.push_back(std::move(label));
  return roh;
}

}  // namespace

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

  _tabelle.set_column_spacing(10);
  _tabelle.set_row_spacing(4);

  setzeBeschriftung(_uebernehmen, KalenderImportState::kUebernehmen, 'b');
  _uebernehmen.get_style_context()->add_class("orvel-gruen");
  _uebernehmen.set_halign(Gtk::ALIGN_CENTER);
  _uebernehmen.signal_clicked().connect([this] { _state.uebernehmen(); });

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_datei, &_abonnementText, &_abonnementZeile, &_zeitraum, &_hinweise, &_tabelle}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  _scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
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

void KalenderImportSeite::_zeichneZeilen() {
  std::vector<std::string> schluessel;
  for (const auto& z : _state.zeilen()) {
    schluessel.push_back(z.termin.uid + "\n" + z.termin.recurrenceId + "\n" +
                         std::to_string(z.termin.beginnMs));
  }
  if (schluessel != _gezeigt) {
    _gezeigt = std::move(schluessel);
    for (auto& z : _zellen) _tabelle.remove(*z);
    _zellen.clear();
    _haken.clear();
    _gemeindeWahl.clear();
    _entgeltWahl.clear();
    for (std::size_t i = 0; i < _state.zeilen().size(); ++i) {
      const auto& z = _state.zeilen()[i];
      // Row 0 holds the headings.
      const int reihe = static_cast<int>(i) + 1;
      auto haken = std::make_unique<Gtk::CheckButton>();
      haken->signal_toggled().connect([this, i, h = haken.get()] {
        if (!_zeichnet) _state.setAngehakt(i, h->get_active());
      });
      _haken.push_back(haken.get());
      _tabelle.attach(*haken, 0, reihe);
      _zellen.push_back(std::move(haken));
      _tabelle.attach(*zelle(_zellen, _state.datumText(i), 12), 1, reihe);
      Gtk::Label* zeit = zelle(_zellen, _state.zeitText(i), 11);
      // "09:00–10:00" stays on one line.
      zeit->set_line_wrap(false);
      _tabelle.attach(*zeit, 2, reihe);
      _tabelle.attach(*zelle(_zellen, z.termin.titel, 22), 3, reihe);
      _tabelle.attach(*zelle(_zellen, z.termin.ort, 18), 4, reihe);

      std::vector<std::pair<std::int64_t, std::string>> gemeinden, entgelte;
      for (const auto& g : _state.gemeinden())
        gemeinden.emplace_back(g.gemeindeId, g.name.value_or(""));
      for (const auto& e : _state.entgelte())
        entgelte.emplace_back(e.entgeltId, e.artDesDienstes.value_or(""));
      _gemeindeWahl.push_back(
          _auswahl(gemeinden, 5, reihe, [this, i](std::int64_t id) { _state.setGemeinde(i, id); }));
      _entgeltWahl.push_back(
          _auswahl(entgelte, 6, reihe, [this, i](std::int64_t id) { _state.setEntgelt(i, id); }));
      _tabelle.attach(*zelle(_zellen, _state.statusText(i), 16), 7, reihe);
    }
    if (!_state.zeilen().empty()) {
      int spalte = 1;
      for (const char* kopf :
           {KalenderImportState::kSpalteDatum, KalenderImportState::kSpalteZeit,
            KalenderImportState::kSpalteTitel, KalenderImportState::kSpalteOrt,
            KalenderImportState::kSpalteDienstgeber, KalenderImportState::kSpalteVerguetung,
            KalenderImportState::kSpalteStatus}) {
        Gtk::Label* label = zelle(_zellen, kopf, 12);
        label->set_has_tooltip(false);
        label->get_style_context()->add_class("orvel-spaltenkopf");
        _tabelle.attach(*label, spalte++, 0);
      }
    }
    _tabelle.show_all();
  }
  for (std::size_t i = 0; i < _state.zeilen().size(); ++i) {
    const auto& z = _state.zeilen()[i];
    _haken[i]->set_active(z.angehakt);
    for (auto [wahl, id] :
         {std::pair{_gemeindeWahl[i], z.gemeindeId}, std::pair{_entgeltWahl[i], z.entgeltId}}) {
      if (id) {
        wahl->set_active_id(std::to_string(*id));
      } else {
        wahl->unset_active();
      }
    }
  }
}

Gtk::ComboBoxText* KalenderImportSeite::_auswahl(
    const std::vector<std::pair<std::int64_t, std::string>>& eintraege, int spalte, int reihe,
    std::function<void(std::int64_t)> gewaehlt) {
  auto wahl = std::make_unique<Gtk::ComboBoxText>();
  // A long name ("Instrumentalchorl. weniger als 60 Min.") takes two lines instead of the
  // width of the window; set before the entries, whose sizes the list measures as they come.
  for (Gtk::CellRenderer* zelle : wahl->get_cells()) {
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(zelle)) {
      text->property_wrap_width() = 170;
      text->property_wrap_mode() = Pango::WRAP_WORD;
    }
  }
  for (const auto& [id, name] : eintraege) wahl->append(std::to_string(id), name);
  wahl->signal_changed().connect([this, c = wahl.get(), gewaehlt = std::move(gewaehlt)] {
    if (!_zeichnet && !c->get_active_id().empty()) gewaehlt(std::stoll(c->get_active_id()));
  });
  Gtk::ComboBoxText* roh = wahl.get();
  _tabelle.attach(*wahl, spalte, reihe);
  _zellen.push_back(std::move(wahl));
  return roh;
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
