#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "daten/benutzer.h"
#include "daten/export_repository.h"

namespace orvel {

// Builds the report form "Mitteilung über geleistete kirchenmusikalische Einsätze", one
// copy per chosen employer with that employer's services of the period counted per pay
// group.
class PdfService {
 public:
  // entries: the user's entries, of which only the first row is read (the sender block);
  // users: the user's row; employers with one flag each; the period's bounds, none when unset.
  // The tallies are read through `daten`; `erstellt` is the document's creation date. Returns
  // the whole document; a failure (a missing font, a database error) throws.
  std::vector<unsigned char> createContent(
      const std::vector<daten::ExportDienst>& entries, const std::vector<daten::Benutzer>& users,
      const std::vector<daten::ExportGemeinde>& employers, const std::vector<bool>& flags,
      std::optional<std::int64_t> datumVon, std::optional<std::int64_t> datumBis,
      const daten::ExportRepository& daten, std::chrono::system_clock::time_point erstellt);
};

}  // namespace orvel
