#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "reports/pdf_dokument.h"

namespace orvel {

enum class PdfAusrichtung { links, mitte };
enum class PdfVertikal { oben, mitte };

struct PdfTextStil {
  PdfSchrift schrift = PdfSchrift::normal;
  double groesse = 12;
};

// A small flow layout: items are measured and drawn from the top of the content area of
// A4 pages; a new page begins only between items, so no row is ever cut in two. Texts
// and tables count as one item per line or row, so long ones may continue on the next
// page. Gaps that no longer fit at the bottom of a page are dropped.
//
// Text lines are 1.2 times the font size high, with the font's ascent-to-descent band
// centred in them; runs of different sizes on one line share a base line.
class PdfLayout {
 public:
  class Element;
  using Teil = std::shared_ptr<const Element>;

  // A piece of a text line: styled text, or a box (check box, line) standing in the line
  // like a word. "\n" in a text starts a new line; long lines wrap at spaces.
  struct Lauf {
    std::string text;
    PdfTextStil stil;
    bool unterstrichen = false;
    Teil box;  // when set, text, stil and unterstrichen are unused
  };

  struct Breite {
    enum class Art { fest, flex, inhalt };
    Art art = Art::inhalt;
    double wert = 0;
    static Breite fest(double punkte) { return {Art::fest, punkte}; }
    static Breite flex(double anteil = 1) { return {Art::flex, anteil}; }
    static Breite inhalt() { return {Art::inhalt, 0}; }
  };

  struct Zelle {
    Breite breite;
    Teil inhalt;
  };

  static Teil text(std::vector<Lauf> laeufe, PdfAusrichtung ausrichtung = PdfAusrichtung::links);
  static Teil text(std::string text, PdfTextStil stil = {},
                   PdfAusrichtung ausrichtung = PdfAusrichtung::links);
  static Teil abstand(double hoehe);
  // A box boxBreite wide and 0 high with a thin black line from x = 0 to x = 251 on its base.
  static Teil linie(double boxBreite = 500);
  // A 13 x 13 point check box, centred in the place it is given.
  static Teil checkbox(bool wert);
  // One table row: fixed widths first, then content widths, flexible cells share the rest.
  static Teil zeile(std::vector<Zelle> zellen, PdfVertikal vertikal = PdfVertikal::oben);
  // Items stacked; left: each gets the full width, centred: each at its own width.
  static Teil spalte(std::vector<Teil> teile, PdfAusrichtung ausrichtung = PdfAusrichtung::links);
  // A 1-point black frame around the content, inner spacing inside the frame line.
  static Teil rahmen(Teil inhalt, double innenabstand,
                     PdfAusrichtung ausrichtung = PdfAusrichtung::links);
  // The content as a heading: it moves to the next page rather than end a page, so that
  // it stands on the page of what follows it (gaps between them included).
  static Teil mitNaechstem(Teil teil);
  // Rows of cells without rules; the columns share the line in proportion to their
  // content width, cells aligned at the top. A row is never split across pages, and the
  // first row (the head) stays with the second.
  static Teil tabelle(std::vector<std::vector<Teil>> zeilen);

  void hinzufuegen(Teil teil);
  void hinzufuegen(const std::vector<Teil>& teile);
  // The next item starts on a fresh page.
  void seitenumbruch();

  // Draws all items into the document, adding pages as needed.
  void zeichnen(PdfDokument& dokument) const;

 private:
  struct Umbruch {};
  std::vector<std::variant<Teil, Umbruch>> _eintraege;
};

}  // namespace orvel
