#include "reports/jahres_uebersicht_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/pdf_dokument.h"
#include "reports/raster_schritt.h"
#include "util/farb_kontrast.h"
#include "util/kurz_namen.h"

namespace orvel {

namespace {

constexpr double kBreite = PdfDokument::kSeitenBreite;
constexpr double kHoehe = PdfDokument::kSeitenHoehe;
constexpr double kRand = 50;
constexpr double kText = 0.1;  // the grey of every text
constexpr double kKlein = 8;   // chart labels and legend

// "#RRGGBB"; black for anything else.
Farbe farbeAus(const std::string& text) { return farbeAusHex(text).value_or(Farbe{}); }

// The page seen from its top: y grows downwards as on screen, texts are placed by the top of
// their line. Lines are 1.2 times the size high with the font's band centred in them.
class Seite {
 public:
  explicit Seite(PdfDokument& dokument) : _dokument(dokument) {}

  static double zeilenHoehe(double groesse) { return groesse * 1.2; }

  double breite(const std::string& text, double groesse, bool fett = false) const {
    return _dokument.textBreite(schrift(fett), groesse, text);
  }

  // Writes text at x (right-aligned at x when rechts); with a width, long text wraps at spaces.
  // Returns the height it took.
  double text(const std::string& text, double x, double y, double groesse, bool fett = false,
              bool rechts = false, double breite = -1) {
    const PdfSchrift s = schrift(fett);
    const std::vector<std::string> zeilen =
        breite > 0 ? _umbrechen(text, s, groesse, breite) : std::vector<std::string>{text};
    const double hoehe = zeilenHoehe(groesse);
    const double ober = _dokument.oberlaenge(s) * groesse;
    const double band = ober - _dokument.unterlaenge(s) * groesse;
    const double grundlinie = (hoehe - band) / 2 + ober;
    _dokument.setzeGrau(kText, kText);
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
      const double w = rechts ? _dokument.textBreite(s, groesse, zeilen[i]) : 0;
      _dokument.schreibe(s, groesse, x - w,
                         kHoehe - (y + static_cast<double>(i) * hoehe + grundlinie), zeilen[i]);
    }
    return hoehe * static_cast<double>(zeilen.size());
  }

  void linie(double x0, double x1, double y, double grau, double staerke) {
    _dokument.setzeGrau(grau, grau);
    _dokument.setzeLinienBreite(staerke);
    _dokument.bewegeZu(x0, kHoehe - y);
    _dokument.linieZu(x1, kHoehe - y);
    _dokument.umranden();
  }

  void flaeche(double x, double y, double breite, double hoehe, const Farbe& farbe) {
    _dokument.setzeFarbe(farbe.rot, farbe.gruen, farbe.blau);
    _dokument.rechteck(x, kHoehe - y - hoehe, breite, hoehe);
    _dokument.fuellen();
  }

 private:
  static PdfSchrift schrift(bool fett) { return fett ? PdfSchrift::fett : PdfSchrift::normal; }

  std::vector<std::string> _umbrechen(const std::string& text, PdfSchrift s, double groesse,
                                      double breite) const {
    std::vector<std::string> zeilen;
    std::string zeile;
    std::size_t anfang = 0;
    while (anfang <= text.size()) {
      std::size_t ende = text.find(' ', anfang);
      if (ende == std::string::npos) ende = text.size();
      const std::string wort = text.substr(anfang, ende - anfang);
      const std::string laenger = zeile.empty() ? wort : zeile + " " + wort;
      if (!zeile.empty() && _dokument.textBreite(s, groesse, laenger) > breite) {
        zeilen.push_back(zeile);
        zeile = wort;
      } else {
        zeile = laenger;
      }
      anfang = ende + 1;
    }
    zeilen.push_back(zeile);
    return zeilen;
  }

  PdfDokument& _dokument;
};

// Services per section as bars stacked by employer, with grid lines and their counts.
void monatsDiagramm(Seite& seite, double x, double y, double breite, double hoehe,
                    const UebersichtPdfDaten& daten) {
  constexpr double kLinks = 34, kUnten = 22, kOben = 12;
  const auto& abschnitte = daten.abschnitte;
  if (abschnitte.empty()) return;
  std::int64_t maximum = 1;
  for (const auto& a : abschnitte) maximum = std::max(maximum, a.anzahl);
  const std::int64_t schritt = rasterSchritt(maximum);
  const std::int64_t oben = (maximum + schritt - 1) / schritt * schritt;
  const double boden = y + hoehe - kUnten;
  const double proDienst = (hoehe - kUnten - kOben) / static_cast<double>(oben);
  const double spalte = (breite - kLinks) / static_cast<double>(abschnitte.size());
  const double labelHoehe = Seite::zeilenHoehe(kKlein);

  for (std::int64_t wert = 0; wert <= oben; wert += schritt) {
    const double linieY = boden - static_cast<double>(wert) * proDienst;
    seite.linie(x + kLinks, x + breite, linieY, 0.78, 0.5);
    seite.text(std::to_string(wert), x + kLinks - 6, linieY - labelHoehe / 2, kKlein, false, true);
  }

  // Labels take every n-th slot when they would not fit side by side.
  double labelBreite = 0;
  for (const auto& a : abschnitte)
    labelBreite = std::max(labelBreite, seite.breite(a.kurz, kKlein));
  const auto jedes =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((labelBreite + 6) / spalte)));

  for (std::size_t i = 0; i < abschnitte.size(); ++i) {
    const auto& a = abschnitte[i];
    const double x0 = x + kLinks + static_cast<double>(i) * spalte;
    const double rand = std::max(2.0, spalte * 0.18);
    // Each stack top from the running count, so rounding never adds up along the stack.
    double unterkante = boden;
    std::int64_t bisher = 0;
    for (std::size_t g = 0; g < a.anzahlJeGemeinde.size(); ++g) {
      if (a.anzahlJeGemeinde[g] == 0) continue;
      bisher += a.anzahlJeGemeinde[g];
      const double oberkante = boden - static_cast<double>(bisher) * proDienst;
      seite.flaeche(x0 + rand, oberkante, spalte - 2 * rand, unterkante - oberkante,
                    farbeAus(g < daten.farben.size() ? daten.farben[g] : "#808080"));
      unterkante = oberkante;
    }
    if (i % jedes == 0) {
      const double w = seite.breite(a.kurz, kKlein);
      seite.text(a.kurz, x0 + (spalte - w) / 2, y + hoehe - kUnten / 2 - labelHoehe / 2, kKlein);
    }
  }
}

// One horizontal bar per pay group, its name before and its count after it.
void gruppenDiagramm(Seite& seite, double x, double y, double breite, double zeilenHoehe,
                     const std::vector<UebersichtPdfGruppe>& gruppen) {
  if (gruppen.empty()) return;
  const auto name = [](const UebersichtPdfGruppe& g) { return g.name.empty() ? "–" : g.name; };
  std::int64_t maximum = 1;
  double namenBreite = 0, zahlBreite = 0;
  for (const auto& g : gruppen) {
    maximum = std::max(maximum, g.anzahl);
    namenBreite = std::max(namenBreite, seite.breite(name(g), kKlein));
    zahlBreite = std::max(zahlBreite, seite.breite(std::to_string(g.anzahl), kKlein));
  }
  const double links = x + namenBreite + 10;
  const double platz = std::max(10.0, breite - namenBreite - 10 - zahlBreite - 10);
  const double textOben = (zeilenHoehe - Seite::zeilenHoehe(kKlein)) / 2;
  // A group without a colour of its own: the text colour at 55 % on white.
  const double grau = 0.55 * kText + 0.45;

  for (std::size_t i = 0; i < gruppen.size(); ++i) {
    const auto& g = gruppen[i];
    const double zeileY = y + static_cast<double>(i) * zeilenHoehe;
    seite.text(name(g), links - 10, zeileY + textOben, kKlein, false, true);
    const double laenge =
        std::max(2.0, platz * static_cast<double>(g.anzahl) / static_cast<double>(maximum));
    const double luft = zeilenHoehe / 6;
    seite.flaeche(links, zeileY + luft, laenge, zeilenHoehe - 2 * luft,
                  g.farbe ? farbeAus(*g.farbe) : Farbe{grau, grau, grau});
    seite.text(std::to_string(g.anzahl), links + laenge + 6, zeileY + textOben, kKlein);
  }
}

void zeichneSeite(Seite& seite, const UebersichtPdfDaten& daten) {
  double y = kRand;
  y += seite.text(daten.titel, kRand, y, 18, true);
  y += seite.text(daten.unterzeile, kRand, y + 2, 10) + 14;

  // The table: employer, services, hours, pay, km.
  const double spalten[] = {kRand + 250, kRand + 320, kRand + 420, kBreite - kRand};
  const auto zeile = [&](const UebersichtPdfZeile& z, bool fett) {
    const double h = seite.text(z.name, kRand, y, 10, fett, false, 240);
    seite.text(z.anzahl, spalten[0], y, 10, fett, true);
    seite.text(z.stunden, spalten[1], y, 10, fett, true);
    seite.text(z.betrag, spalten[2], y, 10, fett, true);
    seite.text(z.km, spalten[3], y, 10, fett, true);
    y += std::max(h, 14.0) + 3;
  };
  seite.text(daten.spalten[0], kRand, y, 9, true);
  for (std::size_t i = 1; i < daten.spalten.size(); ++i) {
    seite.text(daten.spalten[i], spalten[i - 1], y, 9, true, true);
  }
  y += 16;
  seite.linie(kRand, kBreite - kRand, y - 2, 0.6, 0.5);
  y += 2;
  // A long list of employers leaves room for the charts.
  constexpr std::size_t kPlatzFuer = 18;
  for (std::size_t i = 0; i < daten.zeilen.size(); ++i) {
    if (i == kPlatzFuer) {
      const std::size_t rest = daten.zeilen.size() - kPlatzFuer;
      y += seite.text(
               "… und " + std::to_string(rest) + " weitere Dienstgeber (in der Summe enthalten)",
               kRand, y, 9) +
           3;
      break;
    }
    zeile(daten.zeilen[i], false);
  }
  seite.linie(kRand, kBreite - kRand, y, 0.6, 0.5);
  y += 4;
  zeile(daten.summe, true);
  if (!daten.fahrten.empty()) {
    y += seite.text(daten.fahrten, kRand, y + 1, 8, false, false, kBreite - 2 * kRand) + 2;
  }
  for (const std::string& hinweis : daten.hinweise) {
    y += seite.text(hinweis, kRand, y, 8, false, false, kBreite - 2 * kRand) + 1;
  }
  if (daten.satzHinweis) {
    y += seite.text(*daten.satzHinweis, kRand, y + 2, 8, false, false, kBreite - 2 * kRand) + 2;
  }

  // The legend: a swatch and the name of each employer, in rows; laid out first, so that the
  // chart takes what the legend and the pay groups leave of the page. Each entry is as wide
  // as its label, which is never wider than kLegendenText.
  constexpr double kLegendenText = 150, kFeld = 11, kLuecke = 10;
  struct Platz {
    double x, zeile;
    std::string text;
  };
  std::vector<std::string> namen;
  for (const auto& z : daten.zeilen) namen.push_back(z.name);
  const auto texte = eindeutigeKurzNamen(
      namen, kLegendenText, [&](const std::string& t) { return seite.breite(t, kKlein); });
  std::vector<Platz> legende;
  double x = kRand;
  int legendenZeilen = 1;
  for (const std::string& text : texte) {
    const double breite = kFeld + seite.breite(text, kKlein);
    if (x > kRand && x + breite > kBreite - kRand) {
      x = kRand;
      ++legendenZeilen;
    }
    legende.push_back({x, static_cast<double>(legendenZeilen - 1), text});
    x += breite + kLuecke;
  }
  constexpr double kGruppenZeile = 15;
  constexpr double kLegendenZeile = 13;
  const double gruppenHoehe = kGruppenZeile * static_cast<double>(daten.gruppen.size());
  const double titel = Seite::zeilenHoehe(12);
  const double frei = kHoehe - kRand - y - 16 - titel - 6 - 8 - legendenZeilen * kLegendenZeile -
                      16 - titel - 6 - gruppenHoehe;
  const double diagrammHoehe = std::clamp(frei, 110.0, 220.0);

  y += 16;
  y += seite.text(daten.abschnitteTitel, kRand, y, 12, true) + 6;
  monatsDiagramm(seite, kRand, y, kBreite - 2 * kRand, diagrammHoehe, daten);
  y += diagrammHoehe + 8;
  for (std::size_t i = 0; i < legende.size(); ++i) {
    const double zeileY = y + legende[i].zeile * kLegendenZeile;
    seite.flaeche(legende[i].x, zeileY + 2, 8, 8,
                  farbeAus(i < daten.farben.size() ? daten.farben[i] : "#808080"));
    seite.text(legende[i].text, legende[i].x + kFeld, zeileY + 1, kKlein);
  }
  y += legendenZeilen * kLegendenZeile + 16;

  y += seite.text(daten.gruppenTitel, kRand, y, 12, true) + 6;
  const auto passen =
      static_cast<std::size_t>(std::max(0.0, (kHoehe - kRand / 2 - y) / kGruppenZeile));
  std::vector<UebersichtPdfGruppe> gruppen = daten.gruppen;
  if (gruppen.size() > passen) gruppen.resize(passen);
  gruppenDiagramm(seite, kRand, y, kBreite - 2 * kRand, kGruppenZeile, gruppen);
}

}  // namespace

std::vector<unsigned char> JahresUebersichtPdf::erstelleBytes(const UebersichtPdfDaten& daten,
                                                              bool komprimieren) {
  PdfDokument dokument(daten.datenVerzeichnis / "assets" / "fonts", komprimieren);
  dokument.setzeInfo(
      {daten.dokumentTitel, daten.autor, "Orvel Dienst", "Orvel Dienst", daten.erstellt});
  dokument.neueSeite();
  Seite seite(dokument);
  zeichneSeite(seite, daten);
  return dokument.alsBytes();
}

}  // namespace orvel
