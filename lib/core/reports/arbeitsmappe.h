#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/arbeitsblatt.h"

namespace orvel {

// An in-memory workbook: sheets in order, each with a unique name. Sheets live
// as long as they are in the workbook; references to them stay valid meanwhile.
class Arbeitsmappe {
 public:
  // A new workbook holds one sheet, as the spreadsheet programs create it.
  explicit Arbeitsmappe(std::string standardBlatt = "Sheet1");

  std::size_t blattAnzahl() const { return _blaetter.size(); }
  Arbeitsblatt& blatt(std::size_t index) { return *_blaetter.at(index); }
  const Arbeitsblatt& blatt(std::size_t index) const { return *_blaetter.at(index); }

  // Names compare without regard to case, as in the spreadsheet programs,
  // which refuse two sheets whose names differ only in case.
  Arbeitsblatt* blattSuchen(std::string_view name);
  const Arbeitsblatt* blattSuchen(std::string_view name) const;
  // The sheet of that name, or a new one added at the end.
  Arbeitsblatt& blattHolenOderAnlegen(std::string_view name);

  void umbenennen(Arbeitsblatt& blatt, std::string neuerName);
  // A workbook may end up without sheets; the writer refuses to write it.
  void loeschen(const Arbeitsblatt& blatt);

  // Throws ExportFehler unless name is a sheet name the spreadsheet programs
  // accept: 1 to 31 characters, not only blanks, none of : \ / ? * [ ], no
  // apostrophe at either end, valid UTF-8, and not "History", which English
  // versions of Excel reserve.
  static void blattNamePruefen(std::string_view name);

 private:
  // Index of the sheet of that name, or blattAnzahl() when there is none.
  std::size_t _index(std::string_view name) const;

  std::vector<std::unique_ptr<Arbeitsblatt>> _blaetter;
};

}  // namespace orvel
