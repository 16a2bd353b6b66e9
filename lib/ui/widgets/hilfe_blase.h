#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

namespace orvel {

enum class AbsatzStil {
  ueberschrift,  // green, larger, medium weight
  text,
  monospace,  // small, in the font family "RobotoMono"
};

struct HilfeAbsatz {
  std::string text;  // written as given, line breaks included
  AbsatzStil stil = AbsatzStil::text;
};

// An information icon that opens a bubble pointing at it (to its left or below it). The
// bubble holds styled paragraphs or any widget; a click outside or Escape closes it.
class HilfeBlase : public Gtk::Button {
 public:
  // name: the icon's accessible name.
  HilfeBlase(const std::string& name, const std::vector<HilfeAbsatz>& absaetze,
             Gtk::PositionType seite = Gtk::POS_LEFT);
  // The caller keeps `inhalt` alive as long as this bubble.
  HilfeBlase(const std::string& name, Gtk::Widget& inhalt, Gtk::PositionType seite = Gtk::POS_LEFT);

  void oeffnen();
  void schliessen();
  bool istOffen() const { return _blase.get_visible(); }

  // The paragraphs as Pango markup, their texts escaped.
  // Headings in `ueberschriftFarbe` ("#RRGGBB").
  static std::string markup(const std::vector<HilfeAbsatz>& absaetze,
                            const std::string& ueberschriftFarbe = kUeberschriftFarbe);
  static constexpr const char* kUeberschriftFarbe = "#4CAF50";

 private:
  void _baue(const std::string& name, Gtk::PositionType seite);
  void _loese();

  // Tied to the icon only while open (see DatumZeitFeld: a closed GTK3 popover keeps pointing
  // at its window).
  Gtk::Popover _blase;
  Gtk::Box _inhalt{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label _text;
  std::vector<HilfeAbsatz> _absaetze;
};

}  // namespace orvel
