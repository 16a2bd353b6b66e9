#include "widgets/auswahl_liste.h"

#include <algorithm>
#include <utility>

#include "theme.h"
#include "widgets/tastenkuerzel.h"
#include "widgets/widget_stil.h"

namespace orvel {

AuswahlListe::AuswahlListe(std::string label)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), _labelText(std::move(label)) {
  installiereWidgetStil();
  _label.set_text(_labelText);
  _label.set_xalign(0);
  _label.get_style_context()->add_class("orvel-feld-beschriftung");
  pack_start(_label, Gtk::PACK_SHRINK);

  _modell = Gtk::ListStore::create(_spalten);
  _combo.set_model(_modell);
  _combo.get_accessible()->set_name(_labelText);
  _combo.set_hexpand(true);
  _combo.pack_start(_zelle, true);
  _combo.add_attribute(_zelle.property_text(), _spalten.text);
  // The colour in code, not as two attributes: setting the colour switches it on, and the
  // attributes are applied in no order one may rely on, so an entry without a colour of its
  // own came out black (unreadable in the dark theme).
  _combo.set_cell_data_func(_zelle, [this](const Gtk::TreeModel::const_iterator& zeile) {
    const bool gesetzt = (*zeile)[_spalten.farbeGesetzt];
    if (gesetzt) {
      const Gdk::RGBA farbe = (*zeile)[_spalten.farbe];
      _zelle.property_foreground_rgba() = farbe;
    }
    _zelle.property_foreground_set() = gesetzt;
  });
  _combo.add_attribute(_zelle.property_weight(), _spalten.gewicht);
  // A narrow minimum lets the field shrink to the window; the drop-down itself shows the
  // entries at full length.
  _zelle.property_ellipsize() = Pango::ELLIPSIZE_END;
  _zelle.property_width_chars() = 12;
  // GTK would measure every entry to size the closed field; with hundreds of entries that
  // costs more than the ellipsized field needs.
  if (auto* ansicht = GTK_IS_CELL_VIEW(gtk_bin_get_child(GTK_BIN(_combo.gobj())))
                          ? GTK_CELL_VIEW(gtk_bin_get_child(GTK_BIN(_combo.gobj())))
                          : nullptr) {
    gtk_cell_view_set_fit_model(ansicht, FALSE);
  }
  _combo.signal_style_updated().connect([this] {
    if (dunklesThema(_combo) != _dunkel) _passeFarbenAn();
  });
  _combo.signal_changed().connect([this] {
    if (_setztSelbst) return;
    _aktualisiereHinweis();
    if (auto id = auswahl()) _gewaehlt.emit(*id);
  });

  _hinweis.set_xalign(0);
  _hinweis.set_halign(Gtk::ALIGN_START);
  _hinweis.set_valign(Gtk::ALIGN_CENTER);
  _hinweis.set_margin_start(10);
  _hinweis.set_ellipsize(Pango::ELLIPSIZE_END);
  _hinweis.get_style_context()->add_class("orvel-hinweis");
  _hinweis.set_no_show_all(true);
  _icon.set_valign(Gtk::ALIGN_CENTER);
  _icon.set_no_show_all(true);
  _reihe.pack_start(_icon, Gtk::PACK_SHRINK);
  _ueberlagerung.add(_combo);
  _ueberlagerung.add_overlay(_hinweis);
  // Clicks on the hint open the drop-down beneath it.
  _ueberlagerung.set_overlay_pass_through(_hinweis, true);
  _reihe.pack_start(_ueberlagerung, Gtk::PACK_EXPAND_WIDGET);

  _zaehler.get_style_context()->add_class("orvel-zaehler");
  _zaehler.set_valign(Gtk::ALIGN_CENTER);
  _zaehler.set_no_show_all(true);
  _reihe.pack_start(_zaehler, Gtk::PACK_SHRINK);
  pack_start(_reihe, Gtk::PACK_SHRINK);

  _validator.set_xalign(0);
  _validator.set_line_wrap(true);
  _validator.get_style_context()->add_class("orvel-validator");
  _validator.set_no_show_all(true);
  pack_start(_validator, Gtk::PACK_SHRINK);
}

void AuswahlListe::setKuerzel(gunichar buchstabe) {
  _label.set_text_with_mnemonic(mitKuerzel(_labelText, buchstabe));
  _label.set_mnemonic_widget(_combo);
}

void AuswahlListe::setEintraege(const std::vector<AuswahlEintrag>& eintraege) {
  const auto vorher = auswahl();
  // A fresh model filled while detached: one set_model instead of a signal per row.
  auto modell = Gtk::ListStore::create(_spalten);
  _ids.clear();
  _ids.reserve(eintraege.size());
  // Outside a window the field's style is worked out only to be worked out again once it is
  // placed (a quarter of filling the main screen's lists at start); style-updated brings the
  // colours in line then.
  if (_combo.get_toplevel() != nullptr && _combo.get_toplevel()->get_is_toplevel()) {
    _dunkel = dunklesThema(_combo);
  }
  for (const auto& e : eintraege) {
    auto row = *modell->append();
    row[_spalten.id] = e.id;
    row[_spalten.text] = e.text;
    Gdk::RGBA farbe;
    // A colour GTK cannot read leaves the text in the theme's colour.
    const bool gesetzt = e.farbe && farbe.set(*e.farbe);
    row[_spalten.eigeneFarbe] = farbe;
    row[_spalten.farbe] = gesetzt ? lesbareFarbe(farbe, _dunkel) : farbe;
    row[_spalten.farbeGesetzt] = gesetzt;
    row[_spalten.gewicht] = e.fett ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL;
    _ids.push_back(e.id);
  }
  _setztSelbst = true;
  _combo.set_model(modell);
  _modell = modell;
  _setztSelbst = false;
  setAuswahl(vorher);
}

std::optional<Gdk::RGBA> AuswahlListe::gezeigteFarbe(std::size_t index) const {
  const auto& zeilen = _modell->children();
  if (index >= zeilen.size()) return std::nullopt;
  const auto zeile = zeilen[static_cast<unsigned>(index)];
  if (!zeile[_spalten.farbeGesetzt]) return std::nullopt;
  return static_cast<Gdk::RGBA>(zeile[_spalten.farbe]);
}

void AuswahlListe::setAuswahl(std::optional<std::int64_t> id) {
  int index = -1;
  if (id) {
    auto it = std::find(_ids.begin(), _ids.end(), *id);
    if (it != _ids.end()) index = static_cast<int>(it - _ids.begin());
  }
  _setztSelbst = true;
  if (_combo.get_active_row_number() != index) _combo.set_active(index);
  _setztSelbst = false;
  _aktualisiereHinweis();
}

std::optional<std::int64_t> AuswahlListe::auswahl() const {
  const int index = _combo.get_active_row_number();
  if (index < 0 || index >= static_cast<int>(_ids.size())) return std::nullopt;
  return _ids[static_cast<std::size_t>(index)];
}

void AuswahlListe::setZaehler(const std::string& text) {
  _zaehler.set_text(text);
  _zaehler.set_visible(!text.empty());
}

void AuswahlListe::setValidator(std::optional<std::string> meldung) {
  _meldung = std::move(meldung);
  _validator.set_text(_meldung.value_or(""));
  _validator.set_visible(_meldung.has_value());
  if (_meldung) {
    _combo.get_style_context()->add_class("error");
  } else {
    _combo.get_style_context()->remove_class("error");
  }
}

void AuswahlListe::setHinweis(const std::string& text) {
  _hinweis.set_text(text);
  _aktualisiereHinweis();
}

void AuswahlListe::setEndWidget(Gtk::Widget& widget) {
  widget.set_valign(Gtk::ALIGN_CENTER);
  _reihe.pack_end(widget, Gtk::PACK_SHRINK);
  widget.show();
}

void AuswahlListe::setIcon(const std::string& iconName) {
  if (iconName.empty()) {
    _icon.clear();
    _icon.hide();
    return;
  }
  _icon.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  _icon.show();
}

void AuswahlListe::setSchriftgroesse(double punkte) {
  if (punkte <= 0) {
    _zelle.property_size_set() = false;
    Pango::AttrList leer;
    _hinweis.set_attributes(leer);
    return;
  }
  // The renderer draws both the chosen entry and the rows of the open drop-down.
  _zelle.property_size_points() = punkte;
  Pango::AttrList attribute;
  auto groesse = Pango::Attribute::create_attr_size(static_cast<int>(punkte * PANGO_SCALE));
  attribute.insert(groesse);
  _hinweis.set_attributes(attribute);
}

void AuswahlListe::_passeFarbenAn() {
  _dunkel = dunklesThema(_combo);
  for (auto& row : _modell->children()) {
    if (!row[_spalten.farbeGesetzt]) continue;
    const Gdk::RGBA eigene = row[_spalten.eigeneFarbe];
    row[_spalten.farbe] = lesbareFarbe(eigene, _dunkel);
  }
}

void AuswahlListe::_aktualisiereHinweis() {
  _hinweis.set_visible(!_hinweis.get_text().empty() && !auswahl());
}

std::string AuswahlListe::auswahlText() const {
  auto iter = const_cast<Gtk::ComboBox&>(_combo).get_active();
  if (!iter) return "";
  Glib::ustring text = (*iter)[_spalten.text];
  return text;
}

}  // namespace orvel
