#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvel::test {

// What LibreOffice itself computed from a statement sheet after recalculating it on load
// (tests/support/xlsx_nachrechnen.py): services, hours, the value column, the km column and
// the statement's own value total; the kilometre rate (G6), the sum of the kilometre values
// (column H) and the statement's own kilometre money (NaN for an empty cell).
struct NachgerechnetesBlatt {
  double anzahl = 0, stunden = 0, betrag = 0, km = 0, summe = 0;
  double kmSatz = 0, kmWerte = 0, kmGeld = 0;
};

// Per sheet, named "<number of the workbook>/<sheet>" (counted from 0); `ordner` takes
// LibreOffice's profile and converted files.
std::map<std::string, NachgerechnetesBlatt> nachrechnen(
    const std::vector<std::filesystem::path>& mappen, const std::filesystem::path& ordner);

}  // namespace orvel::test
