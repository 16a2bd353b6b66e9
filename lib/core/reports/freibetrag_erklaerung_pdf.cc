/*
 * Lays out a one-page declaration on the use of a tax allowance and returns it as PDF bytes. A
 * small helper keeps the current baseline and moves it down with each piece of text, so the order
 * of the calls is the order on the page. The amounts arrive as finished text and are only
 * positioned here. The signature lines at the end are drawn from the position the helper has
 * reached.
 */
#include "reports/freibetrag_erklaerung_pdf.h"

#include "reports/pdf_dokument.h"

namespace orvel {

namespace {

constexpr double kLinks = PdfDokument::kRandLinks;
// Right edge of the text area as an x coordinate, not a margin width.
constexpr double kRechts = PdfDokument::kSeitenBreite - PdfDokument::kRandRechts;

// Writes top-down: each call moves the baseline below the text.
class Zeilen {
 public:
  explicit Zeilen(PdfDokument& d) : _d(d) {}
  void text(const std::string& t, double groesse, PdfSchrift s = PdfSchrift::normal) {
    // PDF coordinates grow upwards, so moving down means subtracting. The step comes before the
    // writing: an 18 point title sets its baseline 27 points below the start.
    _y -= groesse * 1.5;
    _d.schreibe(s, groesse, kLinks, _y, t);
  }
  // A label on the left and its value right-aligned at the right margin.
  void betrag(const std::string& bezeichnung, const std::string& wert, bool fett = false) {
    _y -= 11 * 1.7;
    const PdfSchrift s = fett ? PdfSchrift::fett : PdfSchrift::normal;
    _d.schreibe(s, 11, kLinks, _y, bezeichnung);
    // Subtracting the measured width from the right edge makes the values end flush. The
    // measurement has to use the same font and size as the output.
    _d.schreibe(s, 11, kRechts - _d.textBreite(s, 11, wert), _y, wert);
  }
  // Wraps at spaces within the margins.
  void absatz(const std::string& t, double groesse) {
    // Fills lines greedily: zeile holds the line so far, wort the word being read.
    std::string zeile, wort;
    const auto ausgeben = [&] {
      if (!zeile.empty()) text(zeile, groesse);
      zeile.clear();
    };
    const auto dazu = [&] {
      // Consecutive spaces give empty words, which are dropped here, so they shrink to one.
      if (wort.empty()) return;
      const std::string probe = zeile.empty() ? wort : zeile + " " + wort;
      // The test line includes the joining space. A single word wider than the text area is not
      // split and runs past the margin.
      if (_d.textBreite(PdfSchrift::normal, groesse, probe) > kRechts - kLinks) {
        ausgeben();
        zeile = wort;
      } else {
        zeile = probe;
      }
      wort.clear();
    };
    // Going byte by byte is fine for UTF-8, because no byte of a multi-byte character equals a
    // space.
    for (char c : t) {
      if (c == ' ') {
        dazu();
      } else {
        wort += c;
      }
    }
    // The text need not end in a space, so the last word is added here and the last line written
    // after it.
    dazu();
    ausgeben();
  }
  void abstand(double punkte) { _y -= punkte; }
  double y() const { return _y; }

 private:
  PdfDokument& _d;
  double _y = PdfDokument::kSeitenHoehe - 60;
};

}  // namespace

std::vector<unsigned char> FreibetragErklaerungPdf::erstelleBytes(const ErklaerungDaten& daten,
                                                                  bool komprimieren) {
  PdfDokument dokument(daten.datenVerzeichnis / "assets" / "fonts", komprimieren);
  const std::string jahr = std::to_string(daten.jahr);
  dokument.setzeInfo({std::string(kTitel) + " " + jahr + " – " + daten.dienstgeber, daten.name,
                      "Orvel Dienst", "Orvel Dienst", daten.erstellt});
  dokument.neueSeite();
  dokument.setzeGrau(0.1, 0.1);
  Zeilen z(dokument);
  z.text(kTitel, 18, PdfSchrift::fett);
  z.text("nach § 3 Nr. 26 EStG für das Kalenderjahr " + jahr, 12);
  z.abstand(18);
  z.text("Name", 9);
  z.text(daten.name, 12, PdfSchrift::fett);
  z.text("Anschrift", 9);
  // The comma appears only when both street and town are present.
  z.text(daten.strasse + (daten.strasse.empty() || daten.ort.empty() ? "" : ", ") + daten.ort, 12);
  z.abstand(8);
  z.text("Dienstgeber", 9);
  z.text(daten.dienstgeber, 12, PdfSchrift::fett);
  z.abstand(18);
  z.betrag("Übungsleiterfreibetrag " + jahr, daten.freibetrag);
  z.betrag("davon bei anderen Dienstgebern in Anspruch genommen", daten.andere);
  z.betrag("bei diesem Dienstgeber in Anspruch genommen", daten.hier, true);
  z.abstand(18);
  z.absatz("Ich erkläre, dass ich den Übungsleiterfreibetrag im Kalenderjahr " + jahr +
               " bei anderen Dienstgebern in der oben genannten Höhe in Anspruch nehme. "
               "Ändert sich dies im Laufe des Jahres, teile ich es dem Dienstgeber mit.",
           11);
  // Leaves room for signing by hand above the lines.
  z.abstand(60);
  const double linie = z.y();
  dokument.setzeLinienBreite(0.6);
  // Two separate lines of 200 points each, one from the left edge and one ending at the right
  // edge, drawn by the single umranden call. The captions start at the same x positions, 12 points
  // lower.
  dokument.bewegeZu(kLinks, linie);
  dokument.linieZu(kLinks + 200, linie);
  dokument.bewegeZu(kRechts - 200, linie);
  dokument.linieZu(kRechts, linie);
  dokument.umranden();
  dokument.schreibe(PdfSchrift::normal, 9, kLinks, linie - 12, "Ort, Datum");
  dokument.schreibe(PdfSchrift::normal, 9, kRechts - 200, linie - 12, "Unterschrift");
  return dokument.alsBytes();
}

}  // namespace orvel
