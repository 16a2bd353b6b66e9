#include "widgets/datum_zeit_feld.h"

#include <gdk/gdkkeysyms.h>

#include <tuple>
#include <utility>

#include "util/datum_zeit_eingabe.h"
#include "util/deutsche_datumsformate.h"
#include "util/uhr.h"
#include "util/zeit.h"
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
  _icon.set_margin_start(4);
  _beschriftung.set_text(_labelText);
  _beschriftung.set_xalign(0);
  _beschriftung.get_style_context()->add_class("orvel-feld-beschriftung");
  _eingabe.set_has_frame(false);
  _eingabe.set_width_chars(16);
  _eingabe.get_style_context()->add_class("orvel-feld-wert");
  _eingabe.get_accessible()->set_name(_labelText);
  _eingabe.signal_changed().connect([this] {
    if (_schreibt) return;
    _bearbeitet = true;
    if (_eingabeFehler) {
      _eingabeFehler.reset();
      _zeigeMeldung();
    }
  });
  _eingabe.signal_activate().connect([this] { eingabeUebernehmen(); });
  _eingabe.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        eingabeUebernehmen();
        return false;
      },
      false);
  // A window without the input focus (no window manager yet) moves its focus without focus
  // events; its focus change is what the field waits for.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    _fensterFokus.disconnect();
    if (auto* fenster = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      _fensterFokus = fenster->signal_set_focus().connect([this](Gtk::Widget* neu) {
        if (_bearbeitet && neu != &_eingabe) eingabeUebernehmen();
      });
    }
  });
  // Alt+Down opens the calendar, as it opens a drop-down list.
  _eingabe.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
        if ((event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_KP_Down) &&
            mods == GDK_MOD1_MASK) {
          aktivieren();
          return true;
        }
        return false;
      },
      false);
  _anzeige.set_xalign(0);
  _anzeige.get_style_context()->add_class("orvel-hinweis");
  _anzeige.set_ellipsize(Pango::ELLIPSIZE_END);
  _anzeige.set_no_show_all(true);
  _texte.set_valign(Gtk::ALIGN_CENTER);
  _texte.set_hexpand(true);
  _texte.pack_start(_beschriftung, Gtk::PACK_SHRINK);
  _texte.pack_start(_eingabe, Gtk::PACK_SHRINK);

  _knopf.set_image_from_icon_name("x-office-calendar-symbolic", Gtk::ICON_SIZE_BUTTON);
  _knopf.set_relief(Gtk::RELIEF_NONE);
  _knopf.set_valign(Gtk::ALIGN_CENTER);
  _knopf.set_tooltip_text("Im Kalender wählen (Alt+↓)");
  _knopf.get_accessible()->set_name(_labelText + " im Kalender wählen");
  _knopf.signal_clicked().connect([this] { aktivieren(); });

  _loeschen.set_image_from_icon_name("edit-clear-symbolic", Gtk::ICON_SIZE_BUTTON);
  _loeschen.set_relief(Gtk::RELIEF_NONE);
  _loeschen.set_valign(Gtk::ALIGN_CENTER);
  _loeschen.set_tooltip_text("Löschen");
  _loeschen.get_accessible()->set_name(_labelText + " löschen");
  _loeschen.set_no_show_all(true);
  _loeschen.signal_clicked().connect([this] {
    _eingabeFehler.reset();
    _bearbeitet = false;
    _aendern(std::nullopt);
    _zeigeMeldung();
  });

  _rahmen.get_style_context()->add_class("orvel-umrandet");
  _rahmen.pack_start(_icon, Gtk::PACK_SHRINK);
  _rahmen.pack_start(_texte, Gtk::PACK_EXPAND_WIDGET);
  _rahmen.pack_start(_anzeige, Gtk::PACK_SHRINK);
  _rahmen.pack_start(_knopf, Gtk::PACK_SHRINK);
  _rahmen.pack_start(_loeschen, Gtk::PACK_SHRINK);
  pack_start(_rahmen, Gtk::PACK_SHRINK);

  _validator.set_xalign(0);
  _validator.set_line_wrap(true);
  _validator.get_style_context()->add_class("orvel-validator");
  _validator.set_no_show_all(true);
  pack_start(_validator, Gtk::PACK_SHRINK);

  _zeigeWert();
}

struct DatumZeitFeld::Picker {
  Gtk::Popover blase;
  Gtk::Stack seiten;
  Gtk::Box datumSeite{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label datumTitel;
  Gtk::Calendar kalender;
  Gtk::Box datumKnoepfe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button datumAbbrechen{"Abbrechen"};
  Gtk::Button datumOk{"OK"};
  Gtk::Box zeitSeite{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label zeitTitel;
  Gtk::Box zeitReihe{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::SpinButton stunde;
  Gtk::Label doppelpunkt{":"};
  Gtk::SpinButton minute;
  Gtk::Box zeitKnoepfe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button zeitAbbrechen{"Abbrechen"};
  Gtk::Button zeitOk{"OK"};
};

DatumZeitFeld::~DatumZeitFeld() { _fensterFokus.disconnect(); }

bool DatumZeitFeld::pickerOffen() const { return _picker && _picker->blase.get_visible(); }

DatumZeitFeld::Picker& DatumZeitFeld::_pickerBauen() {
  if (_picker) return *_picker;
  _picker = std::make_unique<Picker>();
  Picker& p = *_picker;
  // Date page.
  p.datumTitel.set_text("Datum wählen");
  p.datumTitel.set_xalign(0);
  p.datumTitel.get_style_context()->add_class("orvel-feld-beschriftung");
  p.kalender.get_accessible()->set_name("Datum");
  // The calendar draws its month heading itself, out of reach of screen readers: they get it
  // as the description, in the same words (the month names of the C library's locale).
  const auto monatBeschreiben = [&p] {
    guint jahr = 0, monat = 0, tag = 0;
    p.kalender.get_date(jahr, monat, tag);
    const auto ersterTag = Glib::DateTime::create_local(static_cast<int>(jahr),
                                                        static_cast<int>(monat) + 1, 1, 0, 0, 0);
    p.kalender.get_accessible()->set_description(ersterTag.format("%B %Y"));
  };
  p.kalender.signal_month_changed().connect(monatBeschreiben);
  monatBeschreiben();
  p.kalender.signal_day_selected_double_click().connect([this] { _datumGewaehlt(); });
  knopfReihe(p.datumKnoepfe, p.datumAbbrechen, p.datumOk);
  p.datumAbbrechen.signal_clicked().connect([this] { _abbrechen(); });
  p.datumOk.signal_clicked().connect([this] { _datumGewaehlt(); });
  p.datumSeite.pack_start(p.datumTitel, Gtk::PACK_SHRINK);
  p.datumSeite.pack_start(p.kalender, Gtk::PACK_SHRINK);
  p.datumSeite.pack_start(p.datumKnoepfe, Gtk::PACK_SHRINK);

  // Time page: hours and minutes, 24-hour clock.
  p.zeitTitel.set_text("Uhrzeit wählen");
  p.zeitTitel.set_xalign(0);
  p.zeitTitel.get_style_context()->add_class("orvel-feld-beschriftung");
  for (auto* spin : {&p.stunde, &p.minute}) {
    spin->set_increments(1, 5);
    spin->set_wrap(true);
    spin->set_numeric(true);
    spin->set_width_chars(2);
    gtk_orientable_set_orientation(GTK_ORIENTABLE(spin->gobj()), GTK_ORIENTATION_VERTICAL);
    zweistellig(*spin);
  }
  p.stunde.set_range(0, 23);
  p.minute.set_range(0, 59);
  p.stunde.get_accessible()->set_name("Stunde");
  p.minute.get_accessible()->set_name("Minute");
  p.stunde.signal_activate().connect([&p] { p.minute.grab_focus(); });
  p.minute.signal_activate().connect([this] { _zeitGewaehlt(); });
  p.doppelpunkt.get_style_context()->add_class("orvel-feld-wert");
  p.zeitReihe.set_halign(Gtk::ALIGN_CENTER);
  p.zeitReihe.pack_start(p.stunde, Gtk::PACK_SHRINK);
  p.zeitReihe.pack_start(p.doppelpunkt, Gtk::PACK_SHRINK);
  p.zeitReihe.pack_start(p.minute, Gtk::PACK_SHRINK);
  knopfReihe(p.zeitKnoepfe, p.zeitAbbrechen, p.zeitOk);
  p.zeitAbbrechen.signal_clicked().connect([this] { _abbrechen(); });
  p.zeitOk.signal_clicked().connect([this] { _zeitGewaehlt(); });
  p.zeitSeite.pack_start(p.zeitTitel, Gtk::PACK_SHRINK);
  p.zeitSeite.pack_start(p.zeitReihe, Gtk::PACK_SHRINK);
  p.zeitSeite.pack_start(p.zeitKnoepfe, Gtk::PACK_SHRINK);

  p.seiten.add(p.datumSeite, "datum");
  p.seiten.add(p.zeitSeite, "zeit");
  p.seiten.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  p.seiten.set_homogeneous(false);
  p.seiten.set_border_width(12);
  p.blase.add(p.seiten);
  p.blase.set_position(Gtk::POS_BOTTOM);
  // Modal: Escape or a click outside closes it, and nothing but "OK" changes the value.
  p.blase.set_modal(true);
  p.blase.signal_closed().connect([this] {
    // Later: the key or click that closed it is still on its way through the popover.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &DatumZeitFeld::_loesePicker));
  });

  return p;
}

void DatumZeitFeld::setWert(std::optional<std::int64_t> millis) {
  // A redraw with the value the field already has leaves what is being typed alone; another
  // value (the end following its begin, a reset) replaces it.
  if (millis == _wert && (_bearbeitet || _eingabeFehler)) return;
  _wert = millis;
  _bearbeitet = false;
  if (_eingabeFehler) {
    _eingabeFehler.reset();
    _zeigeMeldung();
  }
  _zeigeWert();
}

LocalDateTime DatumZeitFeld::_jetzt() const {
  // A field knows no context; without one handed in it reads the system clock, as an unset
  // context clock does.
  return _heute ? _heute() : Uhr().jetzt();
}

bool DatumZeitFeld::eingabeUebernehmen() {
  if (!_bearbeitet) return !_eingabeFehler;
  _bearbeitet = false;
  const DatumZeitEingabe::Bezug bezug{_jetzt(), _bezugsBeginn};
  const std::string text = _eingabe.get_text();
  const DatumZeitEingabe::Ergebnis ergebnis = _nurDatum
                                                  ? DatumZeitEingabe::nurDatum(text, bezug)
                                                  : DatumZeitEingabe::datumMitZeit(text, bezug);
  _eingabeFehler = ergebnis.fehler;
  _zeigeMeldung();
  if (_eingabeFehler) {
    // The text stays for correcting; the value it replaced is gone, so that a save does not
    // store what the person meant to change.
    if (_wert) {
      _wert.reset();
      _anzeige.set_visible(false);
      _loeschen.set_visible(false);
      _geaendert.emit();
    }
    return false;
  }
  _aendern(ergebnis.wert);
  return true;
}

void DatumZeitFeld::eingabeVerwerfen() {
  _bearbeitet = false;
  _eingabeFehler.reset();
  _zeigeMeldung();
  _zeigeWert();
}

void DatumZeitFeld::fokussieren() { _eingabe.grab_focus(); }

void DatumZeitFeld::setNurDatum(bool nurDatum) {
  _nurDatum = nurDatum;
  _zeigeWert();
}

void DatumZeitFeld::setValidator(std::optional<std::string> meldung) {
  _meldung = std::move(meldung);
  _zeigeMeldung();
}

void DatumZeitFeld::_zeigeMeldung() {
  // What the person typed comes first: it is why the other message may stand.
  const std::optional<std::string>& meldung = _eingabeFehler ? _eingabeFehler : _meldung;
  _validator.set_text(meldung.value_or(""));
  _validator.set_visible(meldung.has_value());
}

void DatumZeitFeld::aktivieren() {
  eingabeUebernehmen();
  if (!_wert && _jetztVorbelegen) {
    _aendern(_bezugsBeginn ? *_bezugsBeginn : toEpochMillis(_jetzt()));
  }
  _oeffneDatum();
}

void DatumZeitFeld::_oeffneDatum() {
  Picker& p = _pickerBauen();
  // An empty end opens on its begin's day.
  const std::optional<std::int64_t> start = _wert ? _wert : _bezugsBeginn;
  const auto wert = start ? fromEpochMillis(*start) : std::nullopt;
  _gewaehlt = inDenBereich(wert ? *wert : _jetzt());
  p.kalender.select_month(static_cast<guint>(_gewaehlt.month - 1),
                          static_cast<guint>(_gewaehlt.year));
  p.kalender.select_day(static_cast<guint>(_gewaehlt.day));
  p.seiten.show_all();
  p.seiten.set_visible_child(p.datumSeite);
  p.blase.set_relative_to(_rahmen);
  p.blase.popup();
  p.kalender.grab_focus();
}

void DatumZeitFeld::_datumGewaehlt() {
  Picker& p = *_picker;
  guint jahr = 0;
  guint monat = 0;
  guint tag = 0;
  p.kalender.get_date(jahr, monat, tag);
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
    p.blase.popdown();
    _aendern(toEpochMillis(_gewaehlt));
    return;
  }
  p.stunde.set_value(_gewaehlt.hour);
  p.minute.set_value(_gewaehlt.minute);
  p.seiten.set_visible_child(p.zeitSeite);
  p.stunde.grab_focus();
}

void DatumZeitFeld::_zeitGewaehlt() {
  Picker& p = *_picker;
  // Take digits that were typed but not yet confirmed with Enter.
  p.stunde.update();
  p.minute.update();
  _gewaehlt.hour = p.stunde.get_value_as_int();
  _gewaehlt.minute = p.minute.get_value_as_int();
  _gewaehlt.second = 0;
  _gewaehlt.millisecond = 0;
  p.blase.popdown();
  _aendern(toEpochMillis(_gewaehlt));
}

void DatumZeitFeld::_abbrechen() { _picker->blase.popdown(); }

void DatumZeitFeld::_aendern(std::optional<std::int64_t> millis) {
  _wert = millis;
  _zeigeWert();
  _geaendert.emit();
}

void DatumZeitFeld::_loesePicker() {
  if (!_picker->blase.get_visible()) gtk_popover_set_relative_to(_picker->blase.gobj(), nullptr);
}

void DatumZeitFeld::_zeigeWert() {
  std::string text;
  // A day alone reads as the days of the date-and-time fields beside it: "28. Januar 2024".
  if (_wert && _nurDatum) {
    if (const auto tag = fromEpochMillis(*_wert)) text = langesDatum(*tag);
  } else if (_wert) {
    text = langesDatumMitZeit(*_wert);
  }
  _anzeige.set_text(text);
  _anzeige.set_visible(!text.empty());
  _loeschen.set_visible(_wert.has_value());
  _eingabe.get_accessible()->set_description(text);
  _schreibt = true;
  _eingabe.set_text(_wert ? DatumZeitEingabe::text(*_wert, _nurDatum) : std::string());
  _schreibt = false;
  _eingabe.set_placeholder_text(_nurDatum ? "TT.MM.JJJJ" : "TT.MM. HH:MM");
}

}  // namespace orvel
