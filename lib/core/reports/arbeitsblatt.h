#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reports/zelle.h"

namespace orvel {

// One sheet of an Arbeitsmappe: cells by zero-based row and column, merged
// ranges and column widths. Only the operations the statement needs.
class Arbeitsblatt {
 public:
  // The limits of the spreadsheet format; anything beyond throws ExportFehler.
  static constexpr std::size_t kMaxZeilen = 1048576;
  static constexpr std::size_t kMaxSpalten = 16384;

  explicit Arbeitsblatt(std::string name);

  const std::string& name() const { return _name; }

  // Number of rows up to the last one that holds a cell or lies in a merged
  // range; the next appended row gets this index.
  std::size_t benutzteZeilen() const;

  // Writes werte[i] into column i of the row; std::monostate leaves that cell
  // as it is. Styles of the cells are kept.
  void zeileSchreiben(std::size_t zeile, const std::vector<ZellWert>& werte);
  // Writes the row at benutzteZeilen() and returns its index.
  std::size_t zeileAnhaengen(const std::vector<ZellWert>& werte);
  void zelleSchreiben(std::size_t zeile, std::size_t spalte, ZellWert wert);
  void stilSetzen(std::size_t zeile, std::size_t spalte, ZellStil stil);

  // Merging keeps the first cell (its value replaced by text when given) and
  // empties the other cells of the range, as spreadsheet programs do. A merge
  // that overlaps earlier ones replaces them, so the file never holds
  // overlapping merges.
  void verbinden(const Bereich& bereich, std::optional<std::string> text = std::nullopt);

  // How the sheet prints: portrait A4, as many pages tall as it needs but one page wide, a
  // row repeated at the top of every page, and manual breaks (the first row of each new page).
  struct Druck {
    std::optional<std::size_t> wiederholteZeile;
    std::vector<std::size_t> seitenUmbrueche;
    bool operator==(const Druck&) const = default;
  };
  void druckEinrichten(Druck druck) { _druck = std::move(druck); }
  // None: the writer's defaults.
  const std::optional<Druck>& druck() const { return _druck; }

  // Width in the spreadsheet's character units.
  void spaltenBreiteSetzen(std::size_t spalte, double breite);
  // The writer gives the column the width of its widest displayed content.
  void automatischeBreiteSetzen(std::size_t spalte);

  // nullptr when the cell holds neither a value nor a style.
  const Zelle* zelle(std::size_t zeile, std::size_t spalte) const;
  // Rows as stored; a row may be shorter than others or empty.
  const std::vector<std::vector<Zelle>>& zeilen() const { return _zeilen; }
  const std::vector<Bereich>& verbundeneBereiche() const { return _bereiche; }
  // Column index to width; std::nullopt marks automatic width.
  const std::map<std::size_t, std::optional<double>>& spaltenBreiten() const { return _breiten; }

 private:
  friend class Arbeitsmappe;  // renames, keeping names unique in the workbook

  Zelle& _zelleHolen(std::size_t zeile, std::size_t spalte);
  static void _pruefeGrenzen(std::size_t zeile, std::size_t spalte);

  std::string _name;
  std::vector<std::vector<Zelle>> _zeilen;
  std::vector<Bereich> _bereiche;
  std::map<std::size_t, std::optional<double>> _breiten;
  std::optional<Druck> _druck;
};

}  // namespace orvel
