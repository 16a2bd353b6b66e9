#pragma once

#include <filesystem>
#include <functional>

#include "reports/arbeitsmappe.h"
#include "reports/mappen_strom.h"

namespace orvel {

// Writes an Arbeitsmappe as an .xlsx file with libxlsxwriter.
//
// Number formats: a cell without one of the named styles gets the default of
// its kind: text and formulas "General", whole numbers built-in 1 ("0"),
// decimal numbers built-in 2 ("0.00"), dates built-in 14. The style "two
// decimals" is built-in 2, "euro" the custom format
// "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]"; "grey" is a solid C0C0C0 fill.
//
// Automatic column width: the file format has no "fit on opening", so the
// width is computed here: one character unit per displayed character of the
// longest content of the column, plus one for the cell padding, at least the
// default 8.43. Merged cells do not count, as in the spreadsheet programs.
// Numbers count as they would be displayed in German; a formula counts by its
// stored result, or as 10 characters (the width of "#.##0,00 €") without one.
class XlsxSchreiber {
 public:
  // The file at ziel appears complete or not at all: it is written under a
  // temporary name in the same folder and then renamed into place, so a failed
  // write leaves neither a partial file nor a changed existing one.
  // Throws ExportFehler with a German message.
  static void schreiben(const Arbeitsmappe& mappe, const std::filesystem::path& ziel);
  // The same file from a workbook that `erzeugen` hands over row by row, written as it comes
  // (libxlsxwriter's constant_memory mode): only the current row of each sheet is kept, and
  // texts stand in their cells rather than in a table of shared strings. The automatic widths
  // come from the content handed over. Whatever `erzeugen` throws leaves no file and goes on
  // to the caller as it is.
  static void stroemen(const std::function<void(MappenStrom&)>& erzeugen,
                       const std::filesystem::path& ziel);
};

}  // namespace orvel
