#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "widgets/formatiertes_eingabefeld.h"
#include "widgets/text_input_formatter.h"

namespace orvel {

struct TextFeldOptionen {
  std::string label{};
  std::string icon{};     // icon name of the leading icon; empty for none
  int zeilen = 1;         // 1: one-line entry; 2 or 3: a text area of that height
  int maxLaenge = 0;      // in characters; > 0 shows the counter "n/max" under the field
  std::string hinweis{};  // shown in the empty field (one line) or under it (text area)
  Gtk::InputPurpose zweck = Gtk::INPUT_PURPOSE_FREE_FORM;
  Gtk::InputHints eingabeHinweise = Gtk::INPUT_HINT_NONE;
  bool nurZiffern = false;  // only the digits 0-9 can be typed (one line, no formatierer)
  std::shared_ptr<const TextInputFormatter> formatierer{};  // one line only
};

// A labelled text field: the label above, a leading icon, the field, and under it the
// validator's message (red, only while there is one) and the character counter.
// One line uses a FormatiertesEingabefeld, more lines a Gtk::TextView; the API is the same.
class TextFeld : public Gtk::Box {
 public:
  explicit TextFeld(TextFeldOptionen optionen);

  std::string text() const;
  // The program's own text: shown as given, not passed through the formatter.
  void setText(const std::string& text);
  // Once per edit, by the user or by setText.
  sigc::signal<void()>& signalChanged() { return _geaendert; }
  // Enter in a one-line field; afterwards the focus moves to the field set with setNext.
  sigc::signal<void()>& signalEnter() { return _enter; }
  void setNext(TextFeld& naechstes) { _naechstes = &naechstes; }

  void setValidator(std::optional<std::string> meldung);
  const std::optional<std::string>& validator() const { return _meldung; }
  void setIcon(const std::string& iconName);
  void setHinweis(const std::string& hinweis);
  // A widget at the end of the field's row (a help icon).
  void setEndWidget(Gtk::Widget& widget);
  void fokussieren();

  const std::string& label() const { return _optionen.label; }
  // The one-line entry, or nullptr for a text area.
  FormatiertesEingabefeld* eingabefeld() { return _zeile.get(); }
  Gtk::TextView* textbereich() { return _bereich.get(); }

 private:
  void _baueZeile();
  void _baueBereich();
  static void _onBereichInsert(GtkTextBuffer* puffer, GtkTextIter* an, const char* text, int laenge,
                               gpointer feld);
  void _aktualisiereZaehler();

  TextFeldOptionen _optionen;
  Gtk::Label _beschriftung;
  Gtk::Box _reihe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image _icon;
  std::unique_ptr<FormatiertesEingabefeld> _zeile;
  std::unique_ptr<Gtk::ScrolledWindow> _rahmen;
  std::unique_ptr<Gtk::TextView> _bereich;
  Gtk::Box _unten{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label _validator;
  Gtk::Label _hinweis;
  Gtk::Label _zaehler;
  std::optional<std::string> _meldung;
  TextFeld* _naechstes = nullptr;
  bool _setztSelbst = false;
  sigc::signal<void()> _geaendert;
  sigc::signal<void()> _enter;
};

}  // namespace orvel
