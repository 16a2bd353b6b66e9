#include "widgets/datum_zeit_feld.h"

#include <tuple>
#include <utility>

#include "util/deutsche_datumsformate.h"
#include "widgets/widget_stil.h"

namespace orvel {

namespace {

auto tagSchluessel(const LocalDateTime& z) { return std::tuple(z.year, z.month, z.day); }

// The same time of day on the nearest pickable day.
LocalDateTime inDenBereich(LocalDateTime z) {
  const LocalDateTime* grenze = nullptr;
  if (tagSchluessel(z) < tagSchluessel(DatumZeitFeld::kFruehester)) {
    grenze = &DatumZeitFeld::kFruehester;
  } else if (tagSchluessel(z) > tagSchluessel(DatumZeitFeld::kSpaetester)) {
    grenze = &DatumZeitFeld::kSpaetester;
  }
  if (grenze) {
    z.year = grenze->year;
    z.month = grenze->month;
    z.day = grenze->day;
  }
  return z;
}

void zweistellig(Gtk::SpinButton& spin) {
  spin.signal_output().connect([&spin] {
    const int v = spin.get_value_as_int();
    spin.set_text((v < 10 ? "0" : "") + std::to_string(v));
    return true;
  });
}

void knopfReihe(Gtk::Box& reihe, Gtk::Button& abbrechen, Gtk::Button& ok) {
  reihe.set_halign(Gtk::ALIGN_END);
  abbrechen.get_accessible()->set_name("Abbrechen");
  ok.get_accessible()->set_name("OK");
  ok.get_style_context()->add_class("suggested-action");
  reihe.pack_start(abbrechen, Gtk::PACK_SHRINK);
  reihe.pack_start(ok, Gtk::PACK_SHRINK);
}

}  // namespace

DatumZeitFeld::DatumZeitFeld(std::string label, const std::string& iconName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), _labelText(std::move(label)) {
  installiereWidgetStil();

  _icon.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  _beschriftung.set_text(_labelText);
  _beschriftung.set_xalign(0);
  _beschriftung.get_style_context()->add_class("orvel-feld-beschriftung");
  _anzeige.set_xalign(0);
  _anzeige.get_style_context()->add_class("orvel-feld-wert");
  _anzeige.set_no_show_all(true);
  _texte.set_valign(Gtk::ALIGN_CENTER);
  _texte.pack_start(_beschriftung, Gtk::PACK_SHRINK);
  _texte.pack_start(_anzeige, Gtk::PACK_SHRINK);
  _knopfInhalt.pack_start(_icon, Gtk::PACK_SHRINK);
  _knopfInhalt.pack_start(_texte, Gtk::PACK_EXPAND_WIDGET);
  _knopf.add(_knopfInhalt);
  _knopf.set_relief(Gtk::RELIEF_NONE);
  _knopf.set_hexpand(true);
  _knopf.get_accessible()->set_name(_labelText);
  _knopf.signal_clicked().connect([this] { aktivieren(); });

  _loeschen.set_image_from_icon_name("edit-clear-symbolic", Gtk::ICON_SIZE_BUTTON);
  _loeschen.set_relief(Gtk::RELIEF_NONE);
  _loeschen.set_valign(Gtk::ALIGN_CENTER);
  _loeschen.set_tooltip_text("Löschen");
  _loeschen.get_accessible()->set_name(_labelText + " löschen");
  _loeschen.set_no_show_all(true);
  _loeschen.signal_clicked().connect([this] { _aendern(std::nullopt); });

  _rahmen.get_style_context()->add_class("orvel-umrandet");
  _rahmen.pack_start(_knopf, Gtk::PACK_EXPAND_WIDGET);
  _rahmen.pack_start(_loeschen, Gtk::PACK_SHRINK);
  pack_start(_rahmen, Gtk::PACK_SHRINK);

  _validator.set_xalign(0);
  _validator.set_line_wrap(true);
  _validator.get_style_context()->add_class("orvel-validator");
  _validator.set_no_show_all(true);
  pack_start(_validator, Gtk::PACK_SHRINK);

  // Date page.
  _datumTitel.set_text("Datum wählen");
  _datumTitel.set_xalign(0);
  _datumTitel.get_style_context()->add_class("orvel-feld-beschriftung");
  _kalender.get_accessible()->set_name("Datum");
  // The calendar draws its month heading itself, out of reach of screen readers: they get it
  // as the description, in the same words (the month names of the C library's locale).
  const auto monatBeschreiben = [this] {
    guint jahr = 0, monat = 0, tag = 0;
    _kalender.get_date(jahr, monat, tag);
    const auto ersterTag = Glib::DateTime::create_local(static_cast<int>(jahr),
                                                        static_cast<int>(monat) + 1, 1, 0, 0, 0);
    _kalender.get_accessible()->set_description(ersterTag.format("%B %Y"));
  };
  _kalender.signal_month_changed().connect(monatBeschreiben);
  monatBeschreiben();
  _kalender.signal_day_selected_double_click().connect([this] { _datumGewaehlt(); });
  knopfReihe(_datumKnoepfe, _datumAbbrechen, _datumOk);
  _datumAbbrechen.signal_clicked().connect([this] { _abbrechen(); });
  _datumOk.signal_clicked().connect([this] { _datumGewaehlt(); });
  _datumSeite.pack_start(_datumTitel, Gtk::PACK_SHRINK);
  _datumSeite.pack_start(_kalender, Gtk::PACK_SHRINK);
  _datumSeite.pack_start(_datumKnoepfe, Gtk::PACK_SHRINK);

  // Time page: hours and minutes, 24-hour clock.
  _zeitTitel.set_text("Uhrzeit wählen");
  _zeitTitel.set_xalign(0);
  _zeitTitel.get_style_context()->add_class("orvel-feld-beschriftung");
  for (auto* spin : {&_stunde, &_minute}) {
    spin->set_increments(1, 5);
    spin->set_wrap(true);
    spin->set_numeric(true);
    spin->set_width_chars(2);
    gtk_orientable_set_orientation(GTK_ORIENTABLE(spin->gobj()), GTK_ORIENTATION_VERTICAL);
    zweistellig(*spin);
  }
  _stunde.set_range(0, 23);
  _minute.set_range(0, 59);
  _stunde.get_accessible()->set_name("Stunde");
  _minute.get_accessible()->set_name("Minute");
  _stunde.signal_activate().connect([this] { _minute.grab_focus(); });
  _minute.signal_activate().connect([this] { _zeitGewaehlt(); });
  _doppelpunkt.get_style_context()->add_class("orvel-feld-wert");
  _zeitReihe.set_halign(Gtk::ALIGN_CENTER);
  _zeitReihe.pack_start(_stunde, Gtk::PACK_SHRINK);
  _zeitReihe.pack_start(_doppelpunkt, Gtk::PACK_SHRINK);
  _zeitReihe.pack_start(_minute, Gtk::PACK_SHRINK);
  knopfReihe(_zeitKnoepfe, _zeitAbbrechen, _zeitOk);
  _zeitAbbrechen.signal_clicked().connect([this] { _abbrechen(); });
  _zeitOk.signal_clicked().connect([this] { _zeitGewaehlt(); });
  _zeitSeite.pack_start(_zeitTitel, Gtk::PACK_SHRINK);
  _zeitSeite.pack_start(_zeitReihe, Gtk::PACK_SHRINK);
  _zeitSeite.pack_start(_zeitKnoepfe, Gtk::PACK_SHRINK);

  _seiten.add(_datumSeite, "datum");
  _seiten.add(_zeitSeite, "zeit");
  _seiten.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  _seiten.set_homogeneous(false);
  _seiten.set_border_width(12);
  _picker.add(_seiten);
  _picker.set_position(Gtk::POS_BOTTOM);
  // Modal: Escape or a click outside closes it, and nothing but "OK" changes the value.
  _picker.set_modal(true);
  _picker.signal_closed().connect([this] {
    // Later: the key or click that closed it is still on its way through the popover.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &DatumZeitFeld::_loesePicker));
  });

  _zeigeWert();
}

void DatumZeitFeld::setWert(std::optional<std::int64_t> millis) {
  _wert = millis;
  _zeigeWert();
}

void DatumZeitFeld::setNurDatum(bool nurDatum) {
  _nurDatum = nurDatum;
  _zeigeWert();
}

void DatumZeitFeld::setValidator(std::optional<std::string> meldung) {
  _meldung = std::move(meldung);
  _validator.set_text(_meldung.value_or(""));
  _validator.set_visible(_meldung.has_value());
}

void DatumZeitFeld::aktivieren() {
  if (!_wert && _jetztVorbelegen) _aendern(toEpochMillis(now()));
  _oeffneDatum();
}

void DatumZeitFeld::_oeffneDatum() {
  const auto jetzt = _wert ? fromEpochMillis(*_wert) : std::nullopt;
  _gewaehlt = inDenBereich(jetzt.value_or(now()));
  _kalender.select_month(static_cast<guint>(_gewaehlt.month - 1),
                         static_cast<guint>(_gewaehlt.year));
  _kalender.select_day(static_cast<guint>(_gewaehlt.day));
  _seiten.show_all();
  _seiten.set_visible_child(_datumSeite);
  _picker.set_relative_to(_knopf);
  _picker.popup();
  _kalender.grab_focus();
}

void DatumZeitFeld::_datumGewaehlt() {
  guint jahr = 0;
  guint monat = 0;
  guint tag = 0;
  _kalender.get_date(jahr, monat, tag);
  LocalDateTime gewaehlt = _gewaehlt;
  gewaehlt.year = static_cast<int>(jahr);
  gewaehlt.month = static_cast<int>(monat) + 1;
  gewaehlt.day = static_cast<int>(tag);
  _gewaehlt = inDenBereich(gewaehlt);
  if (_nurDatum) {
    _gewaehlt.hour = 12;
    _gewaehlt.minute = 0;
    _gewaehlt.second = 0;
    _gewaehlt.millisecond = 0;
    _picker.popdown();
    _aendern(toEpochMillis(_gewaehlt));
    return;
  }
  _stunde.set_value(_gewaehlt.hour);
  _minute.set_value(_gewaehlt.minute);
  _seiten.set_visible_child(_zeitSeite);
  _stunde.grab_focus();
}

void DatumZeitFeld::_zeitGewaehlt() {
  // Take digits that were typed but not yet confirmed with Enter.
  _stunde.update();
  _minute.update();
  _gewaehlt.hour = _stunde.get_value_as_int();
  _gewaehlt.minute = _minute.get_value_as_int();
  _gewaehlt.second = 0;
  _gewaehlt.millisecond = 0;
  _picker.popdown();
  _aendern(toEpochMillis(_gewaehlt));
}

void DatumZeitFeld::_abbrechen() { _picker.popdown(); }

void DatumZeitFeld::_aendern(std::optional<std::int64_t> millis) {
  _wert = millis;
  _zeigeWert();
  _geaendert.emit();
}

void DatumZeitFeld::_loesePicker() {
  if (!_picker.get_visible()) gtk_popover_set_relative_to(_picker.gobj(), nullptr);
}

void DatumZeitFeld::_zeigeWert() {
  std::string text;
  if (_wert) text = _nurDatum ? mittleresDatum(*_wert) : langesDatumMitZeit(*_wert);
  _anzeige.set_text(text);
  _anzeige.set_visible(!text.empty());
  _loeschen.set_visible(_wert.has_value());
  _knopf.get_accessible()->set_description(text);
}

}  // namespace orvel
