#include "widgets/gruppen_diagramm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/gruppen_farben.h"

namespace orvel {

GruppenDiagramm::GruppenDiagramm() { set_size_request(300, -1); }

void GruppenDiagramm::setDaten(std::vector<JahresUebersichtState::Gruppe> gruppen) {
  _gruppen = std::move(gruppen);
  set_size_request(300, static_cast<int>(kZeilenHoehe * _gruppen.size()) + 4);
  queue_draw();
}

void GruppenDiagramm::zeichne(const Cairo::RefPtr<Cairo::Context>& cr, double breite,
                              const std::vector<JahresUebersichtState::Gruppe>& gruppen,
                              const MonatsDiagramm::Farben& thema,
                              const Pango::FontDescription& schrift, double zeilenHoehe) {
  if (gruppen.empty()) return;
  auto layout = Pango::Layout::create(cr);
  layout->set_font_description(schrift);
  const auto groesse = [&](const std::string& t) {
    layout->set_text(t);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    return std::pair<int, int>{w, h};
  };

  std::int64_t maximum = 1;
  int namenBreite = 0, zahlBreite = 0;
  for (const auto& g : gruppen) {
    maximum = std::max(maximum, g.anzahl);
    namenBreite = std::max(namenBreite, groesse(g.gruppe.empty() ? "–" : g.gruppe).first);
    zahlBreite = std::max(zahlBreite, groesse(std::to_string(g.anzahl)).first);
  }
  const double links = namenBreite + 10;
  const double platz = std::max(10.0, breite - links - zahlBreite - 10);

  for (std::size_t i = 0; i < gruppen.size(); ++i) {
    const auto& g = gruppen[i];
    const double y = i * zeilenHoehe;
    const auto farbe = setEntgeltgruppeStyle(g.gruppe);
    const Gdk::RGBA f = farbe ? farbeAus(*farbe) : thema.text;

    const auto [nw, nh] = groesse(g.gruppe.empty() ? "–" : g.gruppe);
    cr->set_source_rgba(thema.text.get_red(), thema.text.get_green(), thema.text.get_blue(),
                        thema.text.get_alpha());
    cr->move_to(std::round(links - 10 - nw), std::round(y + (zeilenHoehe - nh) / 2));
    layout->show_in_cairo_context(cr);

    const double laenge = std::max(2.0, std::round(platz * g.anzahl / maximum));
    cr->set_source_rgba(f.get_red(), f.get_green(), f.get_blue(), farbe ? 1.0 : 0.55);
    const double luft = std::round(zeilenHoehe / 6);
    cr->rectangle(links, std::round(y + luft), laenge, zeilenHoehe - 2 * luft);
    cr->fill();

    const auto [zw, zh] = groesse(std::to_string(g.anzahl));
    cr->set_source_rgba(thema.text.get_red(), thema.text.get_green(), thema.text.get_blue(),
                        thema.text.get_alpha());
    cr->move_to(std::round(links + laenge + 6), std::round(y + (zeilenHoehe - zh) / 2));
    layout->show_in_cairo_context(cr);
    (void)zw;
  }
}

bool GruppenDiagramm::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto stil = get_style_context();
  const Gdk::RGBA text = stil->get_color(get_state_flags());
  zeichne(cr, get_allocated_width(), _gruppen, {text, text, text}, stil->get_font());
  return true;
}

}  // namespace orvel
