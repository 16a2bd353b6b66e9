#include "screens/export_seite_base.h"

#include "screens/export/excel_export_state.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/kalender/kalender_export_state.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

template <class State>
constexpr bool kKannDrucken = requires(State& s) {
  s.drucken();
};

// A wrapping line of the column. Its requested width stays small, so that a long text wraps at
// the column's width instead of widening the column.
void zeile(Gtk::Label& label, const std::string& text = "") {
  label.set_text(text);
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_max_width_chars(30);
}

}  // namespace

template <class State>
ExportSeiteBase<State>::ExportSeiteBase(UiHost& host, const std::string& hinweis)
    : _host(host), _state(host, host.app()) {
  zeile(_keineDaten, State::kKeineDaten);
  _keineDaten.set_valign(Gtk::ALIGN_START);
  _keineDaten.set_margin_top(8);
  _keineDaten.set_margin_start(8);
  _keineDaten.set_margin_end(8);
  pack_start(_keineDaten, Gtk::PACK_SHRINK);

  _baueSpalte(hinweis);
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  aktionsLeiste(_aktionen);
  _aktionen.set_halign(Gtk::ALIGN_FILL);
  pack_start(_aktionen, Gtk::PACK_SHRINK);

  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
}

template <class State>
void ExportSeiteBase<State>::_baueSpalte(const std::string& hinweis) {
  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(20);
  _spalte.set_margin_bottom(24);

  zeile(_fuer, State::kFuer);
  for (Gtk::Label* l : {&_name, &_strasse, &_ort}) {
    zeile(*l);
    _anschrift.pack_start(*l, Gtk::PACK_SHRINK);
  }
  _anschrift.set_margin_start(24);
  zeile(_anDienstgeber, State::kAnDienstgeber);

  // An empty bound is an open period end: a cancelled pick must leave it open.
  _von.setJetztVorbelegen(false);
  _bis.setJetztVorbelegen(false);
  for (DatumZeitFeld* feld : {&_von, &_bis}) {
    feld->setHeute([this] { return _host.app().uhr().jetzt(); });
  }
  // A period is whole days: the fields take the day alone; the state counts the first from
  // 00:00 and the last up to its end.
  _von.setNurDatum(true);
  _bis.setNurDatum(true);
  _von.signalChanged().connect([this] {
    if (!_zeichnet) _state.setDatumVon(_von.wert());
  });
  _bis.signalChanged().connect([this] {
    if (!_zeichnet) _state.setDatumBis(_bis.wert());
  });

  zeile(_hinweis, hinweis);
  zeile(_satzWechsel, "");
  setzeBeschriftung(_exportieren, State::kDatenExportieren, 'D');
  _exportieren.get_style_context()->add_class("orvel-gruen");
  _exportieren.signal_clicked().connect([this] { _state.datenExportieren(); });

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_fuer, &_anschrift, &_hinweis, &_trennerOben, &_anDienstgeber, &_gemeinden,
           &_trennerUnten, &_von, &_bis, &_satzWechsel}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  if (hinweis.empty()) zeigeWenn(_hinweis, false);
  if constexpr (kKannDrucken<State>) {
    setzeBeschriftung(_drucken, State::kDrucken, 'r');
    _drucken.set_image_from_icon_name("printer-symbolic", Gtk::ICON_SIZE_BUTTON);
    _drucken.set_always_show_image(true);
    _drucken.signal_clicked().connect([this] { _state.drucken(); });
  }
  // Both buttons centred in the bar; printing comes once there is a file.
  _knoepfe.set_hexpand(true);
  _knoepfe.set_halign(Gtk::ALIGN_CENTER);
  _knoepfe.pack_start(_exportieren, Gtk::PACK_SHRINK);
  if constexpr (kKannDrucken<State>) _knoepfe.pack_start(_drucken, Gtk::PACK_SHRINK);
  _aktionen.pack_start(_knoepfe, Gtk::PACK_EXPAND_WIDGET);
  zeigeWenn(_drucken, false);
}

template <class State>
void ExportSeiteBase<State>::_zeichneGemeinden() {
  std::vector<std::string> namen;
  for (std::size_t i = 0; i < _state.gemeindeAnzahl(); ++i) {
    namen.push_back(_state.gemeindeName(i));
  }
  if (namen != _gezeigteGemeinden) {
    for (auto& haken : _haken) _gemeinden.remove(*haken);
    _haken.clear();
    for (std::size_t i = 0; i < namen.size(); ++i) {
      auto haken = std::make_unique<Gtk::CheckButton>(namen[i]);
      if (auto* text = dynamic_cast<Gtk::Label*>(haken->get_child())) zeile(*text, namen[i]);
      haken->get_accessible()->set_name(namen[i]);
      haken->set_margin_top(3);
      haken->set_margin_bottom(3);
      // The whole row with the name is the check box: a click on the name toggles it, as a
      // click on the box does.
      haken->signal_toggled().connect([this, i, h = haken.get()] {
        if (!_zeichnet) _state.setGemeindeChecked(i, h->get_active());
      });
      _gemeinden.pack_start(*haken, Gtk::PACK_SHRINK);
      _haken.push_back(std::move(haken));
    }
    _gezeigteGemeinden = std::move(namen);
    _gemeinden.show_all();
  }
  for (std::size_t i = 0; i < _haken.size(); ++i) {
    _haken[i]->set_active(_state.gemeindeChecked(i));
  }
}

template <class State>
void ExportSeiteBase<State>::_redraw() {
  _zeichnet = true;
  setTitle(_state.titel());
  const bool daten = _state.hatDaten();
  zeigeWenn(_keineDaten, !daten);
  zeigeWenn(_scroller, daten);
  zeigeWenn(_aktionen, daten);
  _name.set_text(_state.benutzerName());
  _strasse.set_text(_state.benutzerStrasse());
  _ort.set_text(_state.benutzerOrt());
  _zeichneGemeinden();
  _von.setWert(_state.datumVon());
  _bis.setWert(_state.datumBis());
  const auto wechsel = _state.satzWechselHinweis();
  _satzWechsel.set_text(wechsel.value_or(""));
  zeigeWenn(_satzWechsel, wechsel.has_value());
  if constexpr (kKannDrucken<State>) zeigeWenn(_drucken, _state.letztePdf().has_value());
  _exportieren.set_sensitive(!_state.exportLaeuft());
  _zeichnet = false;
}

template <class State>
void ExportSeiteBase<State>::onShown() {
  if (!_state.hatDaten()) return;
  if (_haken.empty()) {
    _exportieren.grab_focus();
  } else {
    _haken.front()->grab_focus();
  }
}

template class ExportSeiteBase<ExcelExportState>;
template class ExportSeiteBase<KalenderExportState>;
template class ExportSeiteBase<PdfWendholmExportState>;

}  // namespace orvel
