#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "util/zeit.h"

namespace orvel {

// A date-and-time field: an outlined button with a leading icon, the label and the value as
// "14. März 2024 09:30", a clear button inside while it holds a value, and a validator line.
// Activating it first puts in the present moment when it is empty (unless switched off), then
// asks for the date in a calendar and after it for the time (24 hours); "OK" takes the pick as a
// whole minute, "Abbrechen", Escape or a click outside keep the value the field had. Pickable days
// run from 1 January 1900 to 1 January 2100; a day outside is pulled to the nearer end.
class DatumZeitFeld : public Gtk::Box {
 public:
  static constexpr LocalDateTime kFruehester{1900, 1, 1, 0, 0};
  static constexpr LocalDateTime kSpaetester{2100, 1, 1, 23, 59};

  DatumZeitFeld(std::string label, const std::string& iconName);
  ~DatumZeitFeld() override;

  // Milliseconds since the epoch.
  std::optional<std::int64_t> wert() const { return _wert; }
  // The program's value; does not emit signalChanged.
  void setWert(std::optional<std::int64_t> millis);
  // Whenever the user changes the value (present moment, pick, clear).
  sigc::signal<void()>& signalChanged() { return _geaendert; }

  void setValidator(std::optional<std::string> meldung);
  const std::optional<std::string>& validator() const { return _meldung; }

  // Whether activating an empty field puts in the present moment first (the default). A field
  // whose emptiness means something, such as an open end of a period, keeps it until a pick.
  void setJetztVorbelegen(bool vorbelegen) { _jetztVorbelegen = vorbelegen; }
  // A field for a day alone: "OK" in the calendar takes the day (its value is noon of that
  // day, which exists in every time zone), no time is asked, and it shows "3. Dez. 2026".
  void setNurDatum(bool nurDatum);

  // What a click on the field does.
  void aktivieren();
  bool pickerOffen() const;
  const std::string& label() const { return _labelText; }

 private:
  void _zeigeWert();
  void _oeffneDatum();
  void _datumGewaehlt();
  void _zeitGewaehlt();
  void _abbrechen();
  void _loesePicker();
  void _aendern(std::optional<std::int64_t> millis);

  std::string _labelText;
  std::optional<std::int64_t> _wert;
  bool _jetztVorbelegen = true;
  bool _nurDatum = false;
  std::optional<std::string> _meldung;
  sigc::signal<void()> _geaendert;

  Gtk::Box _rahmen{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button _knopf;
  Gtk::Box _knopfInhalt{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Image _icon;
  Gtk::Box _texte{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label _beschriftung;
  Gtk::Label _anzeige;
  Gtk::Button _loeschen;
  Gtk::Label _validator;

  // The pickers: one bubble at the field, first the date page, then the time page. Made when
  // first opened: a screen shows several fields, and a start needs none of their calendars.
  struct Picker;
  Picker& _pickerBauen();
  std::unique_ptr<Picker> _picker;
  // The day chosen on the date page, waiting for its time.
  LocalDateTime _gewaehlt;
};

}  // namespace orvel
