#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "util/zeit.h"

namespace orvel {

// A date-and-time field: an outlined row with a leading icon, the label over a text field that
// takes the value typed ("24.12. 17:00", read by DatumZeitEingabe on Enter and when the focus
// leaves), the value as "14. März 2024 09:30" beside it, a calendar button, a clear button while
// it holds a value, and a validator line, which also says when the text is no date.
// The calendar button (or Alt+Down in the text) first puts in the present moment when the field
// is empty (unless switched off), then asks for the date in a calendar and after it for the time
// (24 hours); "OK" takes the pick as a whole minute, "Abbrechen", Escape or a click outside keep
// the value the field had. Pickable days run from 1 January 1900 to 1 January 2100; a day outside
// is pulled to the nearer end.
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
  // day, which exists in every time zone), no time is asked, and it shows "3. Dezember 2026".
  void setNurDatum(bool nurDatum);

  // Where "today" comes from (the year of "24.12."); without it the system clock.
  void setHeute(std::function<LocalDateTime()> heute) { _heute = std::move(heute); }
  // An end field's begin: a time typed alone lies on its day, and the calendar of an empty
  // field opens on it.
  void setBezugsBeginn(std::optional<std::int64_t> beginn) { _bezugsBeginn = beginn; }
  // Reads what was typed and not yet taken (a save from the keyboard comes before the focus
  // leaves). False while the text is no date.
  bool eingabeUebernehmen();
  // Drops what was typed and not taken, and its message: the field shows its value again.
  void eingabeVerwerfen();
  // The message for a text that is no date, until the text changes or is replaced.
  const std::optional<std::string>& eingabeFehler() const { return _eingabeFehler; }
  void fokussieren();
  // The text field, which carries the label as its accessible name.
  Gtk::Entry& eingabe() { return _eingabe; }

  // What the calendar button does.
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
  void _zeigeMeldung();
  LocalDateTime _jetzt() const;

  std::string _labelText;
  std::optional<std::int64_t> _wert;
  bool _jetztVorbelegen = true;
  bool _nurDatum = false;
  std::optional<std::string> _meldung;
  std::optional<std::string> _eingabeFehler;
  std::function<LocalDateTime()> _heute;
  std::optional<std::int64_t> _bezugsBeginn;
  // The text was typed and not yet read; the program's own writes into it do not count.
  bool _bearbeitet = false;
  bool _schreibt = false;
  sigc::signal<void()> _geaendert;
  sigc::connection _fensterFokus;

  Gtk::Box _rahmen{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Image _icon;
  Gtk::Box _texte{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label _beschriftung;
  Gtk::Entry _eingabe;
  Gtk::Label _anzeige;
  Gtk::Button _knopf;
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
