/*
 * Draws the year overview onto a single A4 page and returns the PDF as bytes in memory. erstelle
 * opens a cairo surface that streams into a byte vector, lets zeichneSeite fill the page and
 * closes the surface before it trusts the result. zeichneSeite works from top to bottom with one
 * running y that each block moves on by its own height, so the chart's height can be computed from
 * what the table has left. Seite writes the text and lines; the two chart classes draw on the same
 * context, moved to their corner.
 */
#include "screens/jahres_uebersicht_pdf.h"

#include <cairo-pdf.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "widgets/gruppen_diagramm.h"
#include "widgets/monats_diagramm.h"

namespace orvel {

namespace {

constexpr double kBreite = 595.28;  // A4 in points
constexpr double kHoehe = 841.89;
// Margin in points; lines, notes and charts get the width between the margins, 595.28 - 2 * 50 =
// 495.28.
constexpr double kRand = 50;

// Cairo's write callback: ziel is the vector in erstelle, which has to live until the surface is
// finished, because cairo may hand over data as late as that.
cairo_status_t anhaengen(void* ziel, const unsigned char* daten, unsigned int laenge) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(ziel);
  bytes->insert(bytes->end(), daten, daten + laenge);
  return CAIRO_STATUS_SUCCESS;
}

class Seite {
 public:
  explicit Seite(const Cairo::RefPtr<Cairo::Context>& cr)
      : _cr(cr), _layout(Pango::Layout::create(cr)) {}

  // Writes text at x (right-aligned at x when rechts) on the current line; returns its height.
  double text(const std::string& t, double x, double y, double groesse, bool fett = false,
              bool rechts = false, double breite = -1) {
    Pango::FontDescription schrift("Sans");
    // Absolute sizes: on the PDF surface a unit is a point, whatever resolution Pango assumes.
    schrift.set_absolute_size(groesse * PANGO_SCALE);
    if (fett) schrift.set_weight(Pango::WEIGHT_BOLD);
    _layout->set_font_description(schrift);
    // Pango takes the wrap width in its own units, so 240 points become 240 * 1024 = 245760; -1
    // switches wrapping off, which also clears the width left by the previous call on the shared
    // layout.
    _layout->set_width(breite > 0 ? static_cast<int>(breite * PANGO_SCALE) : -1);
    _layout->set_wrap(Pango::WRAP_WORD_CHAR);
    _layout->set_text(t);
    int w = 0, h = 0;
    _layout->get_pixel_size(w, h);
    // Set anew for each text, since the legend's swatches and the lines change the colour of the
    // same context.
    _cr->set_source_rgb(0.1, 0.1, 0.1);
    _cr->move_to(rechts ? x - w : x, y);
    _layout->show_in_cairo_context(_cr);
    return h;
  }

  void linie(double y) {
    _cr->set_source_rgb(0.6, 0.6, 0.6);
    _cr->set_line_width(0.5);
    _cr->move_to(kRand, y);
    _cr->line_to(kBreite - kRand, y);
    _cr->stroke();
  }

 private:
  Cairo::RefPtr<Cairo::Context> _cr;
  Glib::RefPtr<Pango::Layout> _layout;
};

void zeichneSeite(const Cairo::RefPtr<Cairo::Context>& cr, const JahresUebersichtState& state,
                  const std::string& heute) {
  Seite seite(cr);
  double y = kRand;
  y += seite.text(std::string(JahresUebersichtState::kTitel) + " – " + state.zeitraumText(), kRand,
                  y, 18, true);
  y += seite.text(state.benutzerName() + " · Stand " + heute, kRand, y + 2, 10) + 14;

  // The table: employer, services, hours, pay, km.
  const double spalten[] = {kRand + 250, kRand + 320, kRand + 420, kBreite - kRand};
  // Writes one table row and moves y, captured by reference, below it. The entries of spalten are
  // right edges (300, 370, 470 and 545.28), so the numbers end there whatever their width.
  const auto zeile = [&](const JahresUebersichtState::Zeile& z, bool fett) {
    const std::string betrag =
        z.betrag ? JahresUebersichtState::euro(*z.betrag) : JahresUebersichtState::kOhneBetrag;
    std::string km = JahresUebersichtState::kilometer(z.km);
    if (!z.ungueltigeKm.empty()) km += " *";
    const double h = seite.text(z.name, kRand, y, 10, fett, false, 240);
    seite.text(std::to_string(z.anzahl), spalten[0], y, 10, fett, true);
    seite.text(JahresUebersichtState::stunden(z.stunden), spalten[1], y, 10, fett, true);
    seite.text(betrag, spalten[2], y, 10, fett, true);
    seite.text(km, spalten[3], y, 10, fett, true);
    // A row takes at least 14 + 3 = 17 points; a name that wraps within its 240 points makes the
    // row as high as its lines need.
    y += std::max(h, 14.0) + 3;
  };
  seite.text(JahresUebersichtState::kSpalteDienstgeber, kRand, y, 9, true);
  seite.text(JahresUebersichtState::kSpalteDienste, spalten[0], y, 9, true, true);
  seite.text(JahresUebersichtState::kSpalteStunden, spalten[1], y, 9, true, true);
  seite.text(JahresUebersichtState::kSpalteVerguetung, spalten[2], y, 9, true, true);
  seite.text(JahresUebersichtState::kSpalteKm, spalten[3], y, 9, true, true);
  y += 16;
  seite.linie(y - 2);
  y += 2;
  // A long list of employers leaves room for the charts: the page stays one page.
  const std::size_t platzFuer = 18;
  std::size_t gezeigt = 0;
  for (const auto& z : state.zeilen()) {
    // True once 18 rows are drawn and another follows: 20 employers give 18 rows and "2 weitere",
    // exactly 18 give no such line. The total comes from the state, not from the rows drawn.
    if (gezeigt++ == platzFuer) {
      const std::size_t rest = state.zeilen().size() - platzFuer;
      y += seite.text("… und " + std::to_string(rest) +
                          " weitere Dienstgeber (in der Summe "
                          "enthalten)",
                      kRand, y, 9) +
           3;
      break;
    }
    zeile(z, false);
  }
  seite.linie(y);
  y += 4;
  zeile(state.summe(), true);
  for (const auto& z : state.zeilen()) {
    const std::string hinweis = JahresUebersichtState::kmHinweis(z);
    if (!hinweis.empty()) {
      y += seite.text("* " + z.name + ": " + hinweis, kRand, y, 8, false, false,
                      kBreite - 2 * kRand) +
           1;
    }
  }
  if (auto satz = state.satzHinweis()) {
    y += seite.text(*satz, kRand, y + 2, 8, false, false, kBreite - 2 * kRand) + 2;
  }

  const MonatsDiagramm::Farben thema{farbeAus("#222222"), farbeAus("#C8C8C8"), farbeAus("#EEEEEE")};
  Pango::FontDescription klein("Sans");
  klein.set_absolute_size(8 * PANGO_SCALE);
  std::vector<std::string> farben;
  for (const auto& z : state.zeilen())
    farben.push_back(JahresUebersichtState::gemeindeFarbe(z.gemeindeNr));

  // The legend: a swatch and the name of each employer, in rows; laid out first, so that the
  // chart takes what the legend and the pay groups leave of the page.
  struct Platz {
    double x, zeile, breite;
  };
  std::vector<Platz> legende;
  double x = kRand;
  int legendenZeilen = 1;
  for (const auto& z : state.zeilen()) {
    // An estimate of the entry's width, not a measurement: 14 points for swatch and gaps plus 5.2
    // per byte of the name. 28 bytes give 159.6, and from 29 on the limit of 160 applies.
    const double breite = std::min(160.0, 14 + 5.2 * static_cast<double>(z.name.size()));
    // Entries that would pass the right margin start a new row. Of three entries 160 wide, the
    // first two start at 50 and 218; the third would end at 386 + 160 = 546, beyond 545.28, and
    // wraps.
    if (x + breite > kBreite - kRand) {
      x = kRand;
      ++legendenZeilen;
    }
    legende.push_back({x, static_cast<double>(legendenZeilen - 1), breite});
    x += breite + 8;
  }
  constexpr double kGruppenZeile = 15;
  const double gruppenHoehe = kGruppenZeile * static_cast<double>(state.gruppen().size());
  const double titel = 22;
  // The height left for the chart once the gaps, both headings, the legend and all pay groups are
  // taken off. With y = 300, two legend rows and six groups, 291.89 remain and the chart gets its
  // maximum of 220; with y = 450 it gets the 141.89 that remain. Below 110 the chart stops
  // shrinking, and the groups further down give way instead.
  const double frei =
      kHoehe - kRand - y - 16 - titel - 8 - legendenZeilen * 13 - 16 - titel - gruppenHoehe;
  const double diagrammHoehe = std::clamp(frei, 110.0, 220.0);

  y += 16;
  y += seite.text(state.abschnitteTitel(), kRand, y, 12, true) + 6;
  cr->save();
  // The chart draws from its own origin at 0, 0; without the restore afterwards, the legend would
  // be shifted by the same offset.
  cr->translate(kRand, y);
  MonatsDiagramm::zeichne(cr, kBreite - 2 * kRand, diagrammHoehe, state.abschnitte(), farben,
                          std::nullopt, thema, klein);
  cr->restore();
  y += diagrammHoehe + 8;
  for (std::size_t i = 0; i < legende.size(); ++i) {
    const double zeileY = y + legende[i].zeile * 13;
    const Gdk::RGBA f = farbeAus(farben[i]);
    cr->set_source_rgb(f.get_red(), f.get_green(), f.get_blue());
    cr->rectangle(legende[i].x, zeileY + 2, 8, 8);
    cr->fill();
    seite.text(state.zeilen()[i].name, legende[i].x + 11, zeileY, 8, false, false,
               legende[i].breite - 14);
  }
  y += legendenZeilen * 13 + 16;

  y += seite.text(JahresUebersichtState::kGruppenTitel, kRand, y, 12, true) + 6;
  // Whatever happens, the page stays one page: groups that find no room are left out.
  const auto passen =
      static_cast<std::size_t>(std::max(0.0, (kHoehe - kRand / 2 - y) / kGruppenZeile));
  // A copy, because the state is const and the list may be cut. At y = 700, (841.89 - 25 - 700) /
  // 15 = 7.79, so seven groups fit; the bars may reach into the lower half margin.
  std::vector<JahresUebersichtState::Gruppe> gruppen = state.gruppen();
  if (gruppen.size() > passen) gruppen.resize(passen);
  cr->save();
  cr->translate(kRand, y);
  GruppenDiagramm::zeichne(cr, kBreite - 2 * kRand, gruppen, thema, klein, kGruppenZeile);
  cr->restore();
}

}  // namespace

std::vector<unsigned char> JahresUebersichtPdf::erstelle(const JahresUebersichtState& state,
                                                         const std::string& heute) {
  std::vector<unsigned char> bytes;
  cairo_surface_t* flaeche =
      cairo_pdf_surface_create_for_stream(&anhaengen, &bytes, kBreite, kHoehe);
  cairo_pdf_surface_set_metadata(
      flaeche, CAIRO_PDF_METADATA_TITLE,
      (std::string(JahresUebersichtState::kTitel) + " " + state.zeitraumText()).c_str());
  cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_AUTHOR, state.benutzerName().c_str());
  cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_CREATOR, "Orvel Dienst");
  {
    // The wrapper takes over the reference cairo_create returns (true), and the block releases it
    // before the surface is finished and destroyed.
    auto cr = Cairo::RefPtr<Cairo::Context>(new Cairo::Context(cairo_create(flaeche), true));
    zeichneSeite(cr, state, heute);
    cr->show_page();
  }
  // Finishing writes the rest of the PDF into bytes, so it comes before the status is read, and
  // the status is read before the surface is destroyed. If writing failed, the caller gets an
  // exception rather than a broken file.
  cairo_surface_finish(flaeche);
  const cairo_status_t status = cairo_surface_status(flaeche);
  cairo_surface_destroy(flaeche);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("Die Seite ließ sich nicht zeichnen (") +
                             cairo_status_to_string(status) + ").");
  }
  return bytes;
}

}  // namespace orvel
