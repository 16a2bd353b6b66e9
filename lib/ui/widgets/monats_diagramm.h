#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "screens/jahres_uebersicht_state.h"

namespace orvel {

// Services per month (or per year) as bars stacked by employer. The PDF page draws the same
// chart on its own stack (reports/jahres_uebersicht_pdf); keep the two alike.
class MonatsDiagramm : public Gtk::DrawingArea {
 public:
  struct Farben {
    Gdk::RGBA text;
    Gdk::RGBA linien;
    Gdk::RGBA auswahl;
  };

  MonatsDiagramm();

  // farben: one "#RRGGBB" per employer, in the order of each section's counts.
  void setDaten(std::vector<JahresUebersichtState::Abschnitt> abschnitte,
                std::vector<std::string> farben, std::optional<std::size_t> gewaehlt);

  // Left and Right on the focused chart: -1 and +1; a click on a bar: its index.
  sigc::signal<void(int)>& signalSchritt() { return _schritt; }
  sigc::signal<void(std::size_t)>& signalGeklickt() { return _geklickt; }

  static void zeichne(const Cairo::RefPtr<Cairo::Context>& cr, double breite, double hoehe,
                      const std::vector<JahresUebersichtState::Abschnitt>& abschnitte,
                      const std::vector<std::string>& farben, std::optional<std::size_t> gewaehlt,
                      const Farben& farbenDesThemas, const Pango::FontDescription& schrift);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_button_press_event(GdkEventButton* event) override;

 private:
  std::vector<JahresUebersichtState::Abschnitt> _abschnitte;
  std::vector<std::string> _farben;
  std::optional<std::size_t> _gewaehlt;
  sigc::signal<void(int)> _schritt;
  sigc::signal<void(std::size_t)> _geklickt;
};

// "#RRGGBB" as a colour; black for anything else.
Gdk::RGBA farbeAus(const std::string& text);

}  // namespace orvel
