#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvel::test {

// What openpyxl, a reader independent of the writer, finds in an .xlsx file.
struct GeleseneZelle {
  std::string typ;          // openpyxl's data type: s text, n number, f formula, d date
  std::string wert;         // the formula text for formulas
  std::string ergebnis;     // the stored result of a formula
  int formatId = 0;         // numFmtId: built-in below 164
  std::string format;       // the number format code
  std::string fuellung;     // "solid:FFC0C0C0" or empty
  std::string ausrichtung;  // horizontal alignment or empty
  bool umbruch = false;     // wrap text
  std::string vertikal;     // vertical alignment or empty

  double zahl() const;
};

struct GelesenesBlatt {
  std::string name;
  std::map<std::string, GeleseneZelle> zellen;  // by cell name, "A1"
  std::vector<std::string> verbunden;           // "A1:C3"
  std::map<std::string, double> breiten;        // by column letter, as stored
  // The page setup as stored: paper size ("9" is A4), orientation, fit to page ("1"), pages
  // wide and tall, the rows repeated on every page ("11:11"), and the manual breaks as the
  // first rows of new pages counted from 1 ("45,89").
  std::string papier, ausrichtung, seitenAnpassen, seitenBreit, seitenHoch, wiederholt, umbrueche;

  // Throws when the cell is not in the file.
  const GeleseneZelle& zelle(const std::string& name) const;
  bool hat(const std::string& name) const { return zellen.count(name) > 0; }
};

struct GeleseneMappe {
  std::vector<GelesenesBlatt> blaetter;

  const GelesenesBlatt& blatt(const std::string& name) const;
  std::vector<std::string> blattNamen() const;

  // Runs Debian's /usr/bin/python3 with openpyxl on the file; throws on failure.
  static GeleseneMappe lesen(const std::filesystem::path& datei);
};

// The width a spreadsheet program stores for a column shown as `breite`
// characters wide: the width is rounded to whole pixels of the seven-pixel
// digit width of the default font, five pixels of cell padding are added, and
// the sum is stored in digit widths in steps of 1/256.
double gespeicherteBreite(double breite);

}  // namespace orvel::test
