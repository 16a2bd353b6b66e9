#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reports/arbeitsblatt.h"
#include "reports/arbeitsmappe.h"
#include "reports/zelle.h"

namespace orvel {

// A workbook handed over in the order a file can be written without keeping it: the sheets
// first, in their order; then each sheet's rows in rising order (sheets may take turns). What
// belongs to a row comes before or with it: a merged range before its first row, the column
// widths before the sheet's first row. The print setup may come at any time. A writer behind
// it may hold only the current row of each sheet, so a row, once left, cannot change.
class MappenStrom {
 public:
  virtual ~MappenStrom() = default;

  // Adds a sheet at the end and returns its index (counted from 0).
  virtual std::size_t blattAnlegen(const std::string& name) = 0;
  // Merges a range whose first row is not written yet. Its first cell keeps its value; the
  // others show the first cell's look and none of the values given for them.
  virtual void verbinden(std::size_t blatt, const Bereich& bereich) = 0;
  // Width in character units; none: the widest displayed content of the column, as
  // XlsxSchreiber computes it for Arbeitsblatt::automatischeBreiteSetzen.
  virtual void spaltenBreite(std::size_t blatt, std::size_t spalte,
                             std::optional<double> breite) = 0;
  // The cells of one row, column i from zellen[i]; a cell that holds neither value nor style is
  // left out. The row lies below every row of the sheet written before.
  virtual void zeile(std::size_t blatt, std::size_t zeile, const std::vector<Zelle>& zellen) = 0;
  virtual void druckEinrichten(std::size_t blatt, const Arbeitsblatt::Druck& druck) = 0;
};

// Fills an Arbeitsmappe: the same workbook as a model, for what reads it afterwards.
class MappenModellStrom : public MappenStrom {
 public:
  // The workbook's sheets are replaced by those handed over; without any it keeps its one
  // sheet, renamed to `leeresBlatt`.
  MappenModellStrom(Arbeitsmappe& mappe, std::string leeresBlatt);

  std::size_t blattAnlegen(const std::string& name) override;
  void verbinden(std::size_t blatt, const Bereich& bereich) override;
  void spaltenBreite(std::size_t blatt, std::size_t spalte, std::optional<double> breite) override;
  void zeile(std::size_t blatt, std::size_t zeile, const std::vector<Zelle>& zellen) override;
  void druckEinrichten(std::size_t blatt, const Arbeitsblatt::Druck& druck) override;

 private:
  Arbeitsmappe& _mappe;
  std::size_t _angelegt = 0;
};

}  // namespace orvel
