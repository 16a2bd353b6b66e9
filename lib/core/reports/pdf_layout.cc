#include "reports/pdf_layout.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace orvel {

namespace {

// Line height relative to the font size; close to what word processors use for
// single spacing and roomy enough for the form's written-in lines.
constexpr double kZeilenFaktor = 1.2;
// Centre of lower-case letters above the base line, relative to the font size; check
// boxes in a line of text sit on it.
constexpr double kTextMitte = 0.35;
// Where and how thick underlines are drawn, relative to the font size.
constexpr double kUnterstrichTiefe = 0.1;
constexpr double kUnterstrichDicke = 0.05;
// Tolerance for rounding when comparing widths.
constexpr double kToleranz = 1e-6;

}  // namespace

class PdfLayout::Element {
 public:
  struct Groesse {
    double breite = 0;
    double hoehe = 0;
  };

  virtual ~Element() = default;
  // The natural size when at most `breite` points of width are available.
  virtual Groesse messen(const PdfDokument& dokument, double breite) const = 0;
  // Draws with the upper left corner at (x, oben) into the given width.
  virtual void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const = 0;
  // The pieces the flow may put on different pages; empty when the element stays whole.
  virtual std::vector<Teil> teile(const PdfDokument&, double) const { return {}; }
  virtual bool istAbstand() const { return false; }
  // A heading: it never ends a page, it goes to the page of what follows it.
  virtual bool mitNaechstem() const { return false; }
  // Standing in a text line: centred on the middle of the letters (true) or with its
  // bottom on the base line (false).
  virtual bool mittigImText() const { return false; }
};

namespace {

using Element = PdfLayout::Element;
using Teil = PdfLayout::Teil;
using Groesse = Element::Groesse;

// ---------------------------------------------------------------- text

struct Atom {
  std::string text;  // already reduced to what the font can show
  PdfTextStil stil;
  bool unterstrichen = false;
  Teil box;
  bool umbruchDavor = false;  // a line may break before this atom
  double breite = 0;
  double nachlauf = 0;  // width of the trailing spaces
};

struct GesetzteZeile {
  std::vector<Atom> atome;
  double breite = 0;
  double ueber = 0;  // base line below the top of the line
  double unter = 0;  // bottom of the line below the base line
  double bezugsGroesse = 12;
};

Atom textAtom(std::string text, const PdfLayout::Lauf& lauf) {
  Atom atom;
  atom.text = std::move(text);
  atom.stil = lauf.stil;
  atom.unterstrichen = lauf.unterstrichen;
  return atom;
}

double hoehe(const GesetzteZeile& zeile) { return zeile.ueber + zeile.unter; }

std::size_t nachlaufLaenge(const std::string& text) {
  std::size_t ende = text.find_last_not_of(' ');
  return ende == std::string::npos ? text.size() : text.size() - ende - 1;
}

void vermesse(const PdfDokument& dokument, Atom& atom, double verfuegbar) {
  if (atom.box) {
    atom.breite = atom.box->messen(dokument, verfuegbar).breite;
    atom.nachlauf = 0;
    return;
  }
  atom.breite = dokument.textBreite(atom.stil.schrift, atom.stil.groesse, atom.text);
  // The spaces measured where they stand: the run of them at the end of the text.
  std::size_t leer = nachlaufLaenge(atom.text);
  atom.nachlauf =
      leer == 0 ? 0
                : dokument.textBreite(atom.stil.schrift, atom.stil.groesse,
                                      std::string_view(atom.text).substr(atom.text.size() - leer));
}

// Splits the runs at "\n" into hard lines of atoms; inside a run a line may break after
// spaces, between runs wherever one ends in a space and the next does not start with one,
// and on either side of a box.
std::vector<std::vector<Atom>> harteZeilen(const PdfDokument& dokument,
                                           const std::vector<PdfLayout::Lauf>& laeufe) {
  std::vector<std::vector<Atom>> zeilen(1);
  auto anhaengen = [&](Atom atom) {
    auto& zeile = zeilen.back();
    if (!zeile.empty()) {
      const Atom& vorher = zeile.back();
      atom.umbruchDavor = atom.box || vorher.box ||
                          (!vorher.text.empty() && vorher.text.back() == ' ' &&
                           !atom.text.empty() && atom.text.front() != ' ');
    }
    zeile.push_back(std::move(atom));
  };
  for (const auto& lauf : laeufe) {
    if (lauf.box) {
      Atom atom;
      atom.box = lauf.box;
      anhaengen(std::move(atom));
      continue;
    }
    std::string text = lauf.text;
    // Line ends typed on other systems count as one line break.
    for (std::size_t stelle; (stelle = text.find("\r\n")) != std::string::npos;) {
      text.erase(stelle, 1);
    }
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::size_t anfang = 0;
    while (true) {
      std::size_t ende = text.find('\n', anfang);
      std::string stueck =
          dokument.darstellbar(lauf.stil.schrift, text.substr(anfang, ende - anfang));
      std::size_t start = 0;
      for (std::size_t i = 1; i <= stueck.size(); ++i) {
        if (i == stueck.size() || (stueck[i - 1] == ' ' && stueck[i] != ' ')) {
          anhaengen(textAtom(stueck.substr(start, i - start), lauf));
          start = i;
        }
      }
      if (stueck.empty()) anhaengen(textAtom("", lauf));
      if (ende == std::string::npos) break;
      zeilen.emplace_back();
      anfang = ende + 1;
    }
  }
  return zeilen;
}

void berechneHoehe(const PdfDokument& dokument, GesetzteZeile& zeile, double standardGroesse) {
  double bezug = 0;
  for (const auto& atom : zeile.atome) {
    if (!atom.box) bezug = std::max(bezug, atom.stil.groesse);
  }
  zeile.bezugsGroesse = bezug > 0 ? bezug : standardGroesse;
  zeile.ueber = 0;
  zeile.unter = 0;
  for (const auto& atom : zeile.atome) {
    double ueber;
    double unter;
    if (atom.box) {
      double h = atom.box->messen(dokument, atom.breite).hoehe;
      double mitte = kTextMitte * zeile.bezugsGroesse;
      ueber = atom.box->mittigImText() ? h / 2 + mitte : h;
      unter = atom.box->mittigImText() ? h / 2 - mitte : 0;
    } else {
      double g = atom.stil.groesse;
      double auf = dokument.oberlaenge(atom.stil.schrift) * g;
      double ab = -dokument.unterlaenge(atom.stil.schrift) * g;
      double zeilenHoehe = kZeilenFaktor * g;
      ueber = (zeilenHoehe - auf - ab) / 2 + auf;
      unter = zeilenHoehe - ueber;
    }
    zeile.ueber = std::max(zeile.ueber, ueber);
    zeile.unter = std::max(zeile.unter, unter);
  }
}

// A word wider than the whole line is cut between characters, so nothing runs off the page.
std::vector<std::vector<Atom>> zerteileWort(const PdfDokument& dokument, std::vector<Atom> wort,
                                            double verfuegbar) {
  std::vector<std::vector<Atom>> teile(1);
  double breite = 0;
  for (auto& atom : wort) {
    if (atom.box) {
      teile.back().push_back(atom);
      breite += atom.breite;
      continue;
    }
    Atom aktuell = atom;
    aktuell.text.clear();
    for (std::size_t i = 0; i < atom.text.size();) {
      std::size_t laenge = 1;
      while (i + laenge < atom.text.size() &&
             (static_cast<unsigned char>(atom.text[i + laenge]) & 0xC0) == 0x80) {
        ++laenge;
      }
      std::string zeichen = atom.text.substr(i, laenge);
      double w = dokument.textBreite(atom.stil.schrift, atom.stil.groesse, zeichen);
      bool leer = breite == 0 && aktuell.text.empty();
      if (!leer && breite + w > verfuegbar + kToleranz) {
        if (!aktuell.text.empty()) teile.back().push_back(aktuell);
        teile.emplace_back();
        aktuell.text.clear();
        breite = 0;
      }
      aktuell.text += zeichen;
      breite += w;
      i += laenge;
    }
    if (!aktuell.text.empty()) teile.back().push_back(aktuell);
  }
  for (auto& teil : teile) {
    for (auto& atom : teil) vermesse(dokument, atom, verfuegbar);
  }
  return teile;
}

// The lines of a text at one width; `nurHart` when only the text's own line ends broke it: no
// line was too long and no box took its width from the line.
struct Satz {
  std::vector<GesetzteZeile> zeilen;
  bool nurHart = true;
};

Satz setze(const PdfDokument& dokument, const std::vector<PdfLayout::Lauf>& laeufe,
           double verfuegbar) {
  double standardGroesse = laeufe.empty() ? 12 : laeufe.front().stil.groesse;
  Satz satz;
  std::vector<GesetzteZeile>& ergebnis = satz.zeilen;
  for (auto& atome : harteZeilen(dokument, laeufe)) {
    for (auto& atom : atome) {
      vermesse(dokument, atom, verfuegbar);
      if (atom.box) satz.nurHart = false;
    }
    std::vector<std::vector<Atom>> woerter;
    for (auto& atom : atome) {
      if (woerter.empty() || atom.umbruchDavor) woerter.emplace_back();
      woerter.back().push_back(std::move(atom));
    }
    GesetzteZeile zeile;
    auto abschliessen = [&](bool umgebrochen) {
      if (umgebrochen) satz.nurHart = false;
      if (umgebrochen && !zeile.atome.empty()) zeile.breite -= zeile.atome.back().nachlauf;
      berechneHoehe(dokument, zeile, standardGroesse);
      ergebnis.push_back(std::move(zeile));
      zeile = GesetzteZeile{};
    };
    auto wortBreite = [](const std::vector<Atom>& wort) {
      double breite = 0;
      for (const auto& atom : wort) breite += atom.breite;
      return breite;
    };
    std::vector<std::vector<Atom>> warteschlange(woerter.rbegin(), woerter.rend());
    while (!warteschlange.empty()) {
      std::vector<Atom> wort = std::move(warteschlange.back());
      warteschlange.pop_back();
      double sichtbar = wortBreite(wort) - wort.back().nachlauf;
      if (!zeile.atome.empty() && zeile.breite + sichtbar > verfuegbar + kToleranz) {
        abschliessen(true);
      }
      if (zeile.atome.empty() && sichtbar > verfuegbar + kToleranz) {
        auto teile = zerteileWort(dokument, std::move(wort), verfuegbar);
        satz.nurHart = false;
        if (teile.size() > 1) {
          for (auto it = teile.rbegin(); it != teile.rend(); ++it) warteschlange.push_back(*it);
          continue;
        }
        wort = std::move(teile.front());
      }
      zeile.breite += wortBreite(wort);
      for (auto& atom : wort) zeile.atome.push_back(std::move(atom));
    }
    abschliessen(false);
  }
  return satz;
}

// Whether a text set without any break of its own comes out the same at another width: the
// greedy fill breaks only where a line, up to its last visible character, would not fit.
bool passtOhneUmbruch(const Satz& satz, double verfuegbar) {
  if (!satz.nurHart) return false;
  for (const auto& zeile : satz.zeilen) {
    const double nachlauf = zeile.atome.empty() ? 0 : zeile.atome.back().nachlauf;
    if (zeile.breite - nachlauf > verfuegbar + kToleranz) return false;
  }
  return true;
}

void zeichneZeile(PdfDokument& dokument, const GesetzteZeile& zeile, PdfAusrichtung ausrichtung,
                  double x, double oben, double breite) {
  double links = ausrichtung == PdfAusrichtung::mitte ? x + (breite - zeile.breite) / 2 : x;
  double grundlinie = oben - zeile.ueber;
  // Words of one style that follow each other go out as one string: the font's advance widths
  // place them where their measured widths would, and each write is a good part of the cost
  // of a long form.
  auto gleicherLauf = [](const Atom& a, const Atom& b) {
    return !a.box && !b.box && !a.unterstrichen && !b.unterstrichen &&
           a.stil.schrift == b.stil.schrift && a.stil.groesse == b.stil.groesse;
  };
  for (std::size_t i = 0; i < zeile.atome.size(); ++i) {
    const Atom& atom = zeile.atome[i];
    if (i + 1 < zeile.atome.size() && gleicherLauf(atom, zeile.atome[i + 1])) {
      std::string text = atom.text;
      double breite = atom.breite;
      while (i + 1 < zeile.atome.size() && gleicherLauf(atom, zeile.atome[i + 1])) {
        ++i;
        text += zeile.atome[i].text;
        breite += zeile.atome[i].breite;
      }
      dokument.schreibe(atom.stil.schrift, atom.stil.groesse, links, grundlinie, text);
      links += breite;
      continue;
    }
    if (atom.box) {
      double h = atom.box->messen(dokument, atom.breite).hoehe;
      double boxOben = atom.box->mittigImText()
                           ? grundlinie + h / 2 + kTextMitte * zeile.bezugsGroesse
                           : grundlinie + h;
      atom.box->zeichnen(dokument, links, boxOben, atom.breite);
    } else {
      dokument.schreibe(atom.stil.schrift, atom.stil.groesse, links, grundlinie, atom.text);
      if (atom.unterstrichen && atom.breite > 0) {
        double y = grundlinie - kUnterstrichTiefe * atom.stil.groesse;
        dokument.sichern();
        dokument.setzeGrau(0, 0);
        dokument.setzeLinienBreite(kUnterstrichDicke * atom.stil.groesse);
        dokument.bewegeZu(links, y);
        dokument.linieZu(links + atom.breite, y);
        dokument.umranden();
        dokument.wiederherstellen();
      }
    }
    links += atom.breite;
  }
}

class TextzeilenElement : public Element {
 public:
  TextzeilenElement(GesetzteZeile zeile, PdfAusrichtung ausrichtung)
      : _zeile(std::move(zeile)), _ausrichtung(ausrichtung) {}
  Groesse messen(const PdfDokument&, double) const override {
    return {_zeile.breite, hoehe(_zeile)};
  }
  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    zeichneZeile(dokument, _zeile, _ausrichtung, x, oben, breite);
  }

 private:
  GesetzteZeile _zeile;
  PdfAusrichtung _ausrichtung;
};

class TextElement : public Element {
 public:
  TextElement(std::vector<PdfLayout::Lauf> laeufe, PdfAusrichtung ausrichtung)
      : _laeufe(std::move(laeufe)), _ausrichtung(ausrichtung) {}

  Groesse messen(const PdfDokument& dokument, double breite) const override {
    Groesse groesse;
    for (const auto& zeile : _zeilen(dokument, breite)) {
      groesse.breite = std::max(groesse.breite, zeile.breite);
      groesse.hoehe += hoehe(zeile);
    }
    return groesse;
  }

  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    for (const auto& zeile : _zeilen(dokument, breite)) {
      zeichneZeile(dokument, zeile, _ausrichtung, x, oben, breite);
      oben -= hoehe(zeile);
    }
  }

  std::vector<Teil> teile(const PdfDokument& dokument, double breite) const override {
    const auto& zeilen = _zeilen(dokument, breite);
    std::vector<Teil> ergebnis;
    if (zeilen.size() < 2) return ergebnis;
    for (const auto& zeile : zeilen) {
      ergebnis.push_back(std::make_shared<TextzeilenElement>(zeile, _ausrichtung));
    }
    return ergebnis;
  }

 private:
  // Tables and the page flow measure a text several times before drawing it, at its natural
  // width and at the width it is given; setting the lines once for each of these two widths
  // is most of the work of a long table.
  const std::vector<GesetzteZeile>& _zeilen(const PdfDokument& dokument, double breite) const {
    for (const auto& gesetzt : _gesetzt) {
      if (gesetzt.dokument == &dokument && gesetzt.breite == breite) return gesetzt.satz.zeilen;
    }
    // A table cell is measured at the table's width first; at its column's width it most often
    // still fits on the same lines, and setting it again would be most of the table's work.
    for (const auto& gesetzt : _gesetzt) {
      if (gesetzt.dokument == &dokument && passtOhneUmbruch(gesetzt.satz, breite)) {
        return gesetzt.satz.zeilen;
      }
    }
    Gesetzt& alt = _gesetzt[_naechster];
    _naechster = 1 - _naechster;
    alt = {&dokument, breite, setze(dokument, _laeufe, breite)};
    return alt.satz.zeilen;
  }

  struct Gesetzt {
    const PdfDokument* dokument = nullptr;
    double breite = -1;
    Satz satz;
  };

  std::vector<PdfLayout::Lauf> _laeufe;
  PdfAusrichtung _ausrichtung;
  mutable std::array<Gesetzt, 2> _gesetzt;
  mutable std::size_t _naechster = 0;
};

// ---------------------------------------------------------------- simple items

class AbstandElement : public Element {
 public:
  explicit AbstandElement(double hoehe) : _hoehe(hoehe) {}
  Groesse messen(const PdfDokument&, double) const override { return {0, _hoehe}; }
  void zeichnen(PdfDokument&, double, double, double) const override {}
  bool istAbstand() const override { return true; }

 private:
  double _hoehe;
};

class LinienElement : public Element {
 public:
  explicit LinienElement(double boxBreite) : _boxBreite(boxBreite) {}
  Groesse messen(const PdfDokument&, double breite) const override {
    return {std::min(_boxBreite, breite), 0};
  }
  void zeichnen(PdfDokument& dokument, double x, double oben, double) const override {
    // A filled path without area: painted as the thinnest line the device can show.
    dokument.sichern();
    dokument.setzeGrau(0, 0);
    dokument.bewegeZu(x, oben);
    dokument.linieZu(x + 251, oben);
    dokument.fuellen();
    dokument.wiederherstellen();
  }

 private:
  double _boxBreite;
};

class CheckboxElement : public Element {
 public:
  static constexpr double kSeite = 13;
  explicit CheckboxElement(bool wert) : _wert(wert) {}
  Groesse messen(const PdfDokument&, double) const override { return {kSeite, kSeite}; }
  bool mittigImText() const override { return true; }
  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    double x0 = x + (std::max(breite, kSeite) - kSeite) / 2;
    double y0 = oben - kSeite;
    dokument.sichern();
    dokument.setzeGrau(0, 0);
    dokument.setzeLinienBreite(1);
    dokument.rechteck(x0, y0, kSeite, kSeite);
    if (!_wert) {
      dokument.umranden();
    } else {
      dokument.fuellen();
      dokument.setzeGrau(1, 1);
      dokument.setzeLinienBreite(2);
      dokument.bewegeZu(x0 + 2, y0 + 6.5);
      dokument.linieZu(x0 + kSeite / 3, y0 + 3.25);
      dokument.linieZu(x0 + 11, y0 + 9.75);
      dokument.umranden();
    }
    dokument.wiederherstellen();
  }

 private:
  bool _wert;
};

// ---------------------------------------------------------------- containers

class ZellenzeilenElement : public Element {
 public:
  ZellenzeilenElement(std::vector<PdfLayout::Zelle> zellen, PdfVertikal vertikal)
      : _zellen(std::move(zellen)), _vertikal(vertikal) {}

  Groesse messen(const PdfDokument& dokument, double breite) const override {
    auto breiten = _verteile(dokument, breite);
    Groesse groesse;
    bool flexibel = false;
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      flexibel = flexibel || _zellen[i].breite.art == PdfLayout::Breite::Art::flex;
      groesse.breite += breiten[i];
      groesse.hoehe =
          std::max(groesse.hoehe, _zellen[i].inhalt->messen(dokument, breiten[i]).hoehe);
    }
    if (flexibel) groesse.breite = std::max(groesse.breite, breite);
    return groesse;
  }

  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    auto breiten = _verteile(dokument, breite);
    std::vector<double> hoehen;
    double zeilenHoehe = 0;
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      hoehen.push_back(_zellen[i].inhalt->messen(dokument, breiten[i]).hoehe);
      zeilenHoehe = std::max(zeilenHoehe, hoehen.back());
    }
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      double versatz = _vertikal == PdfVertikal::mitte ? (zeilenHoehe - hoehen[i]) / 2 : 0;
      _zellen[i].inhalt->zeichnen(dokument, x, oben - versatz, breiten[i]);
      x += breiten[i];
    }
  }

 private:
  std::vector<double> _verteile(const PdfDokument& dokument, double breite) const {
    using Art = PdfLayout::Breite::Art;
    std::vector<double> breiten(_zellen.size(), 0);
    double rest = breite;
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      if (_zellen[i].breite.art != Art::fest) continue;
      breiten[i] = std::clamp(_zellen[i].breite.wert, 0.0, std::max(rest, 0.0));
      rest -= breiten[i];
    }
    double anteile = 0;
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      if (_zellen[i].breite.art == Art::flex) anteile += _zellen[i].breite.wert;
      if (_zellen[i].breite.art != Art::inhalt) continue;
      double frei = std::max(rest, 0.0);
      breiten[i] = std::min(_zellen[i].inhalt->messen(dokument, frei).breite, frei);
      rest -= breiten[i];
    }
    for (std::size_t i = 0; i < _zellen.size(); ++i) {
      if (_zellen[i].breite.art == Art::flex && anteile > 0) {
        breiten[i] = std::max(rest, 0.0) * _zellen[i].breite.wert / anteile;
      }
    }
    return breiten;
  }

  std::vector<PdfLayout::Zelle> _zellen;
  PdfVertikal _vertikal;
};

class SpaltenElement : public Element {
 public:
  SpaltenElement(std::vector<Teil> teile, PdfAusrichtung ausrichtung)
      : _teile(std::move(teile)), _ausrichtung(ausrichtung) {}

  Groesse messen(const PdfDokument& dokument, double breite) const override {
    Groesse groesse;
    for (const auto& teil : _teile) {
      auto g = teil->messen(dokument, breite);
      groesse.breite = std::max(groesse.breite, g.breite);
      groesse.hoehe += g.hoehe;
    }
    return groesse;
  }

  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    for (const auto& teil : _teile) {
      auto g = teil->messen(dokument, breite);
      if (_ausrichtung == PdfAusrichtung::mitte) {
        teil->zeichnen(dokument, x + (breite - g.breite) / 2, oben, g.breite);
      } else {
        teil->zeichnen(dokument, x, oben, breite);
      }
      oben -= g.hoehe;
    }
  }

 private:
  std::vector<Teil> _teile;
  PdfAusrichtung _ausrichtung;
};

class RahmenElement : public Element {
 public:
  static constexpr double kLinie = 1;
  RahmenElement(Teil inhalt, double innenabstand, PdfAusrichtung ausrichtung)
      : _inhalt(std::move(inhalt)), _einzug(kLinie + innenabstand), _ausrichtung(ausrichtung) {}

  Groesse messen(const PdfDokument& dokument, double breite) const override {
    auto innen = _inhalt->messen(dokument, std::max(breite - 2 * _einzug, 0.0));
    return {breite, innen.hoehe + 2 * _einzug};
  }

  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    double innenBreite = std::max(breite - 2 * _einzug, 0.0);
    auto innen = _inhalt->messen(dokument, innenBreite);
    double hoehe = innen.hoehe + 2 * _einzug;
    // The frame line lies inside the box, as the content's spacing assumes.
    dokument.sichern();
    dokument.setzeGrau(0, 0);
    dokument.setzeLinienBreite(kLinie);
    dokument.rechteck(x + kLinie / 2, oben - hoehe + kLinie / 2, breite - kLinie, hoehe - kLinie);
    dokument.umranden();
    dokument.wiederherstellen();
    if (_ausrichtung == PdfAusrichtung::mitte) {
      _inhalt->zeichnen(dokument, x + (breite - innen.breite) / 2, oben - _einzug, innen.breite);
    } else {
      _inhalt->zeichnen(dokument, x + _einzug, oben - _einzug, innenBreite);
    }
  }

 private:
  Teil _inhalt;
  double _einzug;
  PdfAusrichtung _ausrichtung;
};

class MitNaechstemElement : public Element {
 public:
  explicit MitNaechstemElement(Teil inhalt) : _inhalt(std::move(inhalt)) {}
  Groesse messen(const PdfDokument& dokument, double breite) const override {
    return _inhalt->messen(dokument, breite);
  }
  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    _inhalt->zeichnen(dokument, x, oben, breite);
  }
  bool mitNaechstem() const override { return true; }

 private:
  Teil _inhalt;
};

class TabellenElement : public Element {
 public:
  explicit TabellenElement(std::vector<std::vector<Teil>> zeilen) : _zeilen(std::move(zeilen)) {}

  Groesse messen(const PdfDokument& dokument, double breite) const override {
    Groesse groesse{breite, 0};
    for (const auto& zeile : teile(dokument, breite)) {
      groesse.hoehe += zeile->messen(dokument, breite).hoehe;
    }
    return groesse;
  }

  void zeichnen(PdfDokument& dokument, double x, double oben, double breite) const override {
    for (const auto& zeile : teile(dokument, breite)) {
      zeile->zeichnen(dokument, x, oben, breite);
      oben -= zeile->messen(dokument, breite).hoehe;
    }
  }

  std::vector<Teil> teile(const PdfDokument& dokument, double breite) const override {
    std::size_t spalten = 0;
    for (const auto& zeile : _zeilen) spalten = std::max(spalten, zeile.size());
    std::vector<double> breiten(spalten, 0);
    for (const auto& zeile : _zeilen) {
      for (std::size_t s = 0; s < zeile.size(); ++s) {
        breiten[s] = std::max(breiten[s], zeile[s]->messen(dokument, breite).breite);
      }
    }
    double summe = 0;
    for (double b : breiten) summe += b;
    for (double& b : breiten) b = summe > 0 ? b * breite / summe : breite / spalten;
    std::vector<Teil> ergebnis;
    for (const auto& zeile : _zeilen) {
      std::vector<PdfLayout::Zelle> zellen;
      for (std::size_t s = 0; s < zeile.size(); ++s) {
        zellen.push_back({PdfLayout::Breite::fest(breiten[s]), zeile[s]});
      }
      Teil reihe = std::make_shared<ZellenzeilenElement>(std::move(zellen), PdfVertikal::oben);
      // The head row stays with the first row beneath it.
      if (ergebnis.empty() && _zeilen.size() > 1) {
        reihe = std::make_shared<MitNaechstemElement>(std::move(reihe));
      }
      ergebnis.push_back(std::move(reihe));
    }
    return ergebnis;
  }

 private:
  std::vector<std::vector<Teil>> _zeilen;
};

}  // namespace

// ---------------------------------------------------------------- factories and flow

Teil PdfLayout::text(std::vector<Lauf> laeufe, PdfAusrichtung ausrichtung) {
  return std::make_shared<TextElement>(std::move(laeufe), ausrichtung);
}

Teil PdfLayout::text(std::string text, PdfTextStil stil, PdfAusrichtung ausrichtung) {
  return PdfLayout::text(std::vector<Lauf>{{std::move(text), stil, false, nullptr}}, ausrichtung);
}

Teil PdfLayout::abstand(double hoehe) { return std::make_shared<AbstandElement>(hoehe); }

Teil PdfLayout::linie(double boxBreite) { return std::make_shared<LinienElement>(boxBreite); }

Teil PdfLayout::checkbox(bool wert) { return std::make_shared<CheckboxElement>(wert); }

Teil PdfLayout::zeile(std::vector<Zelle> zellen, PdfVertikal vertikal) {
  return std::make_shared<ZellenzeilenElement>(std::move(zellen), vertikal);
}

Teil PdfLayout::spalte(std::vector<Teil> teile, PdfAusrichtung ausrichtung) {
  return std::make_shared<SpaltenElement>(std::move(teile), ausrichtung);
}

Teil PdfLayout::rahmen(Teil inhalt, double innenabstand, PdfAusrichtung ausrichtung) {
  return std::make_shared<RahmenElement>(std::move(inhalt), innenabstand, ausrichtung);
}

Teil PdfLayout::mitNaechstem(Teil teil) {
  return std::make_shared<MitNaechstemElement>(std::move(teil));
}

Teil PdfLayout::tabelle(std::vector<std::vector<Teil>> zeilen) {
  return std::make_shared<TabellenElement>(std::move(zeilen));
}

void PdfLayout::hinzufuegen(Teil teil) { _eintraege.emplace_back(std::move(teil)); }

void PdfLayout::hinzufuegen(const std::vector<Teil>& teile) {
  for (const auto& teil : teile) hinzufuegen(teil);
}

void PdfLayout::seitenumbruch() { _eintraege.emplace_back(Umbruch{}); }

void PdfLayout::zeichnen(PdfDokument& dokument) const {
  const double breite =
      PdfDokument::kSeitenBreite - PdfDokument::kRandLinks - PdfDokument::kRandRechts;
  const double seitenOben = PdfDokument::kSeitenHoehe - PdfDokument::kRandOben;
  // The pieces in their order; an empty piece stands for a forced page break.
  std::vector<Teil> stuecke;
  for (const auto& eintrag : _eintraege) {
    if (std::holds_alternative<Umbruch>(eintrag)) {
      stuecke.emplace_back();
      continue;
    }
    const Teil& teil = std::get<Teil>(eintrag);
    auto teile = teil->teile(dokument, breite);
    if (teile.empty()) teile.push_back(teil);
    stuecke.insert(stuecke.end(), teile.begin(), teile.end());
  }
  const auto hoeheVon = [&](const Teil& t) { return t->messen(dokument, breite).hoehe; };
  // A heading, the gaps after it and what follows them: all must fit where the heading starts.
  // Headings in a row count together with the first piece after the last of them.
  const auto hoeheMitFolgendem = [&](std::size_t i) {
    double hoehe = hoeheVon(stuecke[i]);
    for (std::size_t j = i + 1; j < stuecke.size() && stuecke[j]; ++j) {
      hoehe += hoeheVon(stuecke[j]);
      if (!stuecke[j]->istAbstand() && !stuecke[j]->mitNaechstem()) break;
    }
    return hoehe;
  };

  bool neueSeiteFaellig = true;
  bool seiteLeer = true;
  double oben = seitenOben;
  for (std::size_t i = 0; i < stuecke.size(); ++i) {
    const Teil& stueck = stuecke[i];
    if (!stueck) {
      neueSeiteFaellig = true;
      continue;
    }
    const double hoehe = hoeheVon(stueck);
    const double unten = PdfDokument::kRandUnten - kToleranz;
    bool passt = oben - hoehe >= unten;
    if (!neueSeiteFaellig && !passt && stueck->istAbstand()) {
      // The page break itself separates; carrying the gap over would only push the
      // next page's content down.
      neueSeiteFaellig = true;
      continue;
    }
    if (passt && stueck->mitNaechstem()) passt = oben - hoeheMitFolgendem(i) >= unten;
    if (neueSeiteFaellig || (!passt && !seiteLeer)) {
      // An item taller than a whole page still gets a page of its own; it then runs
      // into the bottom margin rather than being cut.
      dokument.neueSeite();
      oben = seitenOben;
      seiteLeer = true;
      neueSeiteFaellig = false;
    }
    stueck->zeichnen(dokument, PdfDokument::kRandLinks, oben, breite);
    oben -= hoehe;
    seiteLeer = false;
  }
}

}  // namespace orvel
