#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "widgets/text_editing_value.h"
#include "widgets/text_input_formatter.h"

namespace orvel {

// A one-line entry whose every edit by the user (typing, pasting, Backspace, Delete, cutting,
// typing over a selection, dropping) goes through a TextInputFormatter before it is shown.
// A refused edit leaves text and cursor as they were. Without a formatter it is a plain entry.
//
// Text the program itself puts in with setText() (or set_text() called on this class) is
// shown as given: the formatter only shapes what the user types. Positions handed to the
// formatter count code points, as GTK does.
//
// Listen to signalGeaendert(), not signal_changed(): while the user types over a selection
// GTK reports the half-done edit, which the formatter may still turn down.
class FormatiertesEingabefeld : public Gtk::Entry {
 public:
  explicit FormatiertesEingabefeld(std::shared_ptr<const TextInputFormatter> formatierer = nullptr);

  void setFormatierer(std::shared_ptr<const TextInputFormatter> formatierer);
  const TextInputFormatter* formatierer() const { return _formatierer.get(); }

  // Shows the text unformatted, cursor at its end.
  void setText(const std::string& text);
  // Hides Gtk::Entry::set_text so that a form writing into this field bypasses the formatter
  // too. Through a Gtk::Entry reference the call would count as the user's edit.
  void set_text(const Glib::ustring& text) { setText(text); }
  std::string text() const { return get_text(); }

  // Text and selection as the formatter sees them (base = anchor, extent = cursor).
  TextEditingValue wert() const;

  // Once per edit, after the formatter's result is shown.
  sigc::signal<void()>& signalGeaendert() { return _geaendert; }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void _onInsertText(const Glib::ustring& text, int* position);
  void _onDeleteText(int start, int end);
  void _onChanged();
  // True when the text differs from the one before the selection was deleted.
  bool _ersetzeAuswahlOhneEinschub();
  TextEditingValue _formatiere(const TextEditingValue& alt, TextEditingValue neu) const;
  // Shows the value without the formatter; true when the text changed.
  bool _zeige(const TextEditingValue& wert);

  std::shared_ptr<const TextInputFormatter> _formatierer;
  bool _setztSelbst = false;
  // GTK replaces a selection in two steps: it deletes the selection, then inserts. The value
  // from before the deletion waits here so that the formatter sees both steps as one edit.
  std::optional<TextEditingValue> _vorAuswahlErsatz;
  // A typed character arrives within its key press, but GTK reports the deletion of the
  // selection as finished before the character is inserted.
  bool _inTastendruck = false;
  std::optional<TextEditingValue> _auswahlNachTaste;
  sigc::signal<void()> _geaendert;
};

}  // namespace orvel
