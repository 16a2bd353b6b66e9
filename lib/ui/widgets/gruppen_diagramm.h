#pragma once

#include <gtkmm.h>

#include <vector>

#include "screens/jahres_uebersicht_state.h"
#include "widgets/monats_diagramm.h"

namespace orvel {

// One horizontal bar per pay group, in the colour the main screen gives that group; groups
// without a colour of their own take the theme's text colour.
class GruppenDiagramm : public Gtk::DrawingArea {
 public:
  static constexpr double kZeilenHoehe = 22;

  GruppenDiagramm();
  void setDaten(std::vector<JahresUebersichtState::Gruppe> gruppen);

  static void zeichne(const Cairo::RefPtr<Cairo::Context>& cr, double breite,
                      const std::vector<JahresUebersichtState::Gruppe>& gruppen,
                      const MonatsDiagramm::Farben& thema, const Pango::FontDescription& schrift,
                      double zeilenHoehe = kZeilenHoehe);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::vector<JahresUebersichtState::Gruppe> _gruppen;
};

}  // namespace orvel
