/*
 * Draws a stacked bar chart with Cairo and turns arrow keys and clicks on it into signals.
 * setDaten stores the data and queues a redraw; on_draw then takes colours and font from the style
 * context and hands everything to the static zeichne, which reads no widget state and so works on
 * any Cairo context. Input does not move the selection itself: the handlers emit a step or an
 * index, and the highlight changes once setDaten brings a new one. Drawing and hit testing both
 * use kLinks and bereichBreite, which keeps a click on the column drawn there.
 */
#include "widgets/monats_diagramm.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>

#include "reports/raster_schritt.h"

namespace orvel {

namespace {

// Room for the axis labels, in logical pixels.
constexpr double kLinks = 34;
constexpr double kUnten = 22;
// The strip above the top grid line; the selected bar's total reaches into it when the bar is full
// height.
constexpr double kOben = 12;

void farbe(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::RGBA& f) {
  cr->set_source_rgba(f.get_red(), f.get_green(), f.get_blue(), f.get_alpha());
}

// Width of one slot. No sections give 0 instead of a division by zero, and the click handler takes
// that as nothing to hit.
double bereichBreite(double breite, std::size_t anzahl) {
  return anzahl == 0 ? 0 : (breite - kLinks) / static_cast<double>(anzahl);
}

}  // namespace

Gdk::RGBA farbeAus(const std::string& text) {
  Gdk::RGBA f;
  if (!f.set(text)) f.set_rgba(0, 0, 0);
  return f;
}

MonatsDiagramm::MonatsDiagramm() {
  // A drawing area by default takes no focus and asks for no button presses, so the handlers below
  // depend on these calls.
  set_can_focus(true);
  add_events(Gdk::KEY_PRESS_MASK | Gdk::BUTTON_PRESS_MASK);
  set_size_request(360, 220);
}

void MonatsDiagramm::setDaten(std::vector<JahresUebersichtState::Abschnitt> abschnitte,
                              std::vector<std::string> farben,
                              std::optional<std::size_t> gewaehlt) {
  _abschnitte = std::move(abschnitte);
  _farben = std::move(farben);
  _gewaehlt = gewaehlt;
  queue_draw();
}

void MonatsDiagramm::zeichne(const Cairo::RefPtr<Cairo::Context>& cr, double breite, double hoehe,
                             const std::vector<JahresUebersichtState::Abschnitt>& abschnitte,
                             const std::vector<std::string>& farben,
                             std::optional<std::size_t> gewaehlt, const Farben& thema,
                             const Pango::FontDescription& schrift) {
  if (abschnitte.empty()) return;
  // Starting at 1 keeps the scale above zero when all counts are 0; proDienst divides by it.
  std::int64_t maximum = 1;
  for (const auto& a : abschnitte) maximum = std::max(maximum, a.anzahl);
  const std::int64_t schritt = rasterSchritt(maximum);
  // Rounds up to a whole number of steps, so the top grid line is never below the highest bar: 23
  // with a step of 5 gives (23 + 4) / 5 * 5 = 25.
  const std::int64_t oben = (maximum + schritt - 1) / schritt * schritt;
  const double flaeche = hoehe - kUnten - kOben;
  const double boden = std::floor(hoehe - kUnten);
  // Pixels per counted unit: at a height of 220 the area is 220 - 22 - 12 = 186, and a top of 25
  // gives 7.44.
  const double proDienst = flaeche / static_cast<double>(oben);
  const double spalte = bereichBreite(breite, abschnitte.size());

  auto layout = Pango::Layout::create(cr);
  layout->set_font_description(schrift);
  // ausrichtung is the share of the text's width that lies left of x: 1.0 ends the text at x, 0.5
  // centres it. y is its vertical middle.
  const auto text = [&](const std::string& t, double x, double y, double ausrichtung) {
    layout->set_text(t);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    cr->move_to(std::round(x - w * ausrichtung), std::round(y - h / 2.0));
    layout->show_in_cairo_context(cr);
  };

  // Grid lines with their counts; whole pixels plus a half keep one-pixel lines sharp.
  cr->set_line_width(1);
  for (std::int64_t wert = 0; wert <= oben; wert += schritt) {
    const double y = std::floor(boden - wert * proDienst) + 0.5;
    farbe(cr, thema.linien);
    cr->move_to(kLinks, y);
    cr->line_to(breite, y);
    cr->stroke();
    farbe(cr, thema.text);
    text(std::to_string(wert), kLinks - 6, y, 1.0);
  }

  // Labels get every n-th slot when they would not fit side by side.
  int labelBreite = 0, labelHoehe = 0;
  for (const auto& a : abschnitte) {
    layout->set_text(a.kurz);
    int w = 0;
    layout->get_pixel_size(w, labelHoehe);
    labelBreite = std::max(labelBreite, w);
  }
  // With 12 sections at a width of 360 a slot is 326 / 12 = 27.2 wide; a widest label of 30 needs
  // 36 with its gap, so every second slot is labelled.
  const std::size_t jedes =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((labelBreite + 6) / spalte)));

  for (std::size_t i = 0; i < abschnitte.size(); ++i) {
    const auto& a = abschnitte[i];
    // Both edges are rounded from the index, not from a rounded width, so neighbouring slots meet
    // without gaps and the last one ends at the right edge.
    const double x0 = std::round(kLinks + i * spalte);
    const double x1 = std::round(kLinks + (i + 1) * spalte);
    if (gewaehlt && *gewaehlt == i) {
      farbe(cr, thema.auswahl);
      cr->rectangle(x0, kOben / 2, x1 - x0, hoehe - kOben / 2);
      cr->fill();
    }
    // Margin on each side of the bar: a slot of 27 gets 5, which leaves 17 for the bar.
    const double rand = std::max(2.0, std::round((x1 - x0) * 0.18));
    // Each stack top from the running count, so rounding never adds up along the stack.
    double y = boden;
    std::int64_t bisher = 0;
    for (std::size_t g = 0; g < a.anzahlJeGemeinde.size(); ++g) {
      if (a.anzahlJeGemeinde[g] == 0) continue;
      bisher += a.anzahlJeGemeinde[g];
      const double oberkante = std::round(boden - bisher * proDienst);
      // Counts and colours are matched by position; a count without a colour is drawn grey.
      farbe(cr, farbeAus(g < farben.size() ? farben[g] : "#808080"));
      cr->rectangle(x0 + rand, oberkante, x1 - x0 - 2 * rand, y - oberkante);
      cr->fill();
      y = oberkante;
    }
    farbe(cr, thema.text);
    // The selected slot keeps its label even when the thinning would skip it.
    if (i % jedes == 0 || (gewaehlt && *gewaehlt == i)) {
      text(a.kurz, (x0 + x1) / 2, hoehe - kUnten / 2, 0.5);
    }
    if (gewaehlt && *gewaehlt == i && a.anzahl > 0) {
      // y is now the top of the stack, so the total stands one pixel above it. The height of the
      // slot labels serves for the number too, as both use the same font.
      text(std::to_string(a.anzahl), (x0 + x1) / 2, y - labelHoehe / 2.0 - 1, 0.5);
    }
  }
}

bool MonatsDiagramm::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto stil = get_style_context();
  const Gdk::RGBA text = stil->get_color(get_state_flags());
  // Lines and highlight are the text colour at low opacity, so they follow light and dark themes.
  Gdk::RGBA linien = text, auswahl = text;
  linien.set_alpha(0.22);
  auswahl.set_alpha(0.10);
  const double w = get_allocated_width(), h = get_allocated_height();
  zeichne(cr, w, h, _abschnitte, _farben, _gewaehlt, {text, linien, auswahl}, stil->get_font());
  if (has_focus()) stil->render_focus(cr, 1, 1, w - 2, h - 2);
  return true;
}

bool MonatsDiagramm::on_key_press_event(GdkEventKey* event) {
  // The mask drops Caps Lock and Num Lock; arrows with Ctrl, Shift or Alt go on to the base class.
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (mods != 0) return Gtk::DrawingArea::on_key_press_event(event);
  if (event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_KP_Left) {
    _schritt.emit(-1);
    // Returning true ends the event here; otherwise GTK would also use the arrow to move the
    // focus.
    return true;
  }
  if (event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_KP_Right) {
    _schritt.emit(1);
    return true;
  }
  return Gtk::DrawingArea::on_key_press_event(event);
}

bool MonatsDiagramm::on_button_press_event(GdkEventButton* event) {
  // After a click the arrow keys work on the chart.
  grab_focus();
  const double spalte = bereichBreite(get_allocated_width(), _abschnitte.size());
  // Left of kLinks the quotient would be negative, which must not be cast to an unsigned index.
  // For 12 sections at a width of 360, x = 100 gives 66 / 27.2 = 2.4, so index 2.
  if (spalte > 0 && event->x >= kLinks) {
    const auto index = static_cast<std::size_t>((event->x - kLinks) / spalte);
    if (index < _abschnitte.size()) _geklickt.emit(index);
  }
  return true;
}

}  // namespace orvel
