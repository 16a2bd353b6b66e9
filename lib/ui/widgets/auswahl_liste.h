#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

struct AuswahlEintrag {
  std::int64_t id = 0;
  std::string text;
  std::optional<std::string> farbe;  // text colour "#RRGGBB"; none: the theme's text colour
  bool fett = false;
};

// A selection list: the label, the drop-down (long texts cut with an ellipsis), a counter
// text to its right, a hint inside it while nothing is chosen, and a validator line under it.
class AuswahlListe : public Gtk::Box {
 public:
  explicit AuswahlListe(std::string label);

  // Keeps the current choice if its id is still among the entries.
  void setEintraege(const std::vector<AuswahlEintrag>& eintraege);
  std::size_t anzahl() const { return _ids.size(); }
  // The colour entry `index` is drawn in, made readable in the current theme; none for an
  // entry in the theme's own text colour.
  std::optional<Gdk::RGBA> gezeigteFarbe(std::size_t index) const;
  // The program's choice: an unknown id or none clears it. Does not emit signalGewaehlt.
  void setAuswahl(std::optional<std::int64_t> id);
  std::optional<std::int64_t> auswahl() const;
  // Only for the user's own choice.
  sigc::signal<void(std::int64_t)>& signalGewaehlt() { return _gewaehlt; }

  void setZaehler(const std::string& text);
  void setValidator(std::optional<std::string> meldung);
  const std::optional<std::string>& validator() const { return _meldung; }
  void setHinweis(const std::string& text);
  // A widget at the end of the row (a help icon).
  void setEndWidget(Gtk::Widget& widget);
  // A leading icon in front of the drop-down; empty for none.
  void setIcon(const std::string& iconName);
  // The size of the entries and the hint, in points; 0 keeps the theme's size.
  void setSchriftgroesse(double punkte);
  void fokussieren() { _combo.grab_focus(); }
  // Alt+`buchstabe` (its first occurrence in the label) moves the focus to the drop-down.
  void setKuerzel(gunichar buchstabe);
  // The text of the chosen entry as the closed list shows it; empty when nothing is chosen.
  std::string auswahlText() const;

  const std::string& label() const { return _labelText; }

 private:
  class Spalten : public Gtk::TreeModelColumnRecord {
   public:
    Spalten() {
      add(id);
      add(text);
      add(farbe);
      add(eigeneFarbe);
      add(farbeGesetzt);
      add(gewicht);
    }
    Gtk::TreeModelColumn<std::int64_t> id;
    Gtk::TreeModelColumn<Glib::ustring> text;
    Gtk::TreeModelColumn<Gdk::RGBA> farbe;        // as drawn in the current theme
    Gtk::TreeModelColumn<Gdk::RGBA> eigeneFarbe;  // as the program gave it
    Gtk::TreeModelColumn<bool> farbeGesetzt;
    Gtk::TreeModelColumn<int> gewicht;
  };

  void _aktualisiereHinweis();
  // Fits the entries' own colours to a light or dark theme.
  void _passeFarbenAn();

  std::string _labelText;
  Spalten _spalten;
  Glib::RefPtr<Gtk::ListStore> _modell;
  std::vector<std::int64_t> _ids;  // row order, to find a row by id without walking the model
  Gtk::Label _label;
  Gtk::Box _reihe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image _icon;
  Gtk::Overlay _ueberlagerung;
  Gtk::ComboBox _combo;
  Gtk::CellRendererText _zelle;
  Gtk::Label _hinweis;
  Gtk::Label _zaehler;
  Gtk::Label _validator;
  std::optional<std::string> _meldung;
  bool _setztSelbst = false;
  bool _dunkel = false;
  sigc::signal<void(std::int64_t)> _gewaehlt;
};

}  // namespace orvel
