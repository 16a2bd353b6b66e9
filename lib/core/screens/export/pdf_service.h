#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "daten/benutzer.h"
#include "daten/export_repository.h"
#include "screens/screen_host.h"

namespace orvel {

// Builds the report form "Mitteilung über geleistete kirchenmusikalische Einsätze", one
// copy per chosen employer with that employer's services of the period counted per pay
// group, and saves it where the user chooses.
class PdfService {
 public:
  static constexpr const char* kDialogTitel = "Dateinamen auswählen:";
  static constexpr const char* kDateiName = "orvel_dienst.pdf";
  static constexpr const char* kAbbruch = "Abbruch";

  // The text for the screen once the export has ended; none when there is nothing to say.
  using Fertig = std::function<void(std::optional<std::string>)>;
  // The path of the file just saved; runs before fertig, and only when the file was saved.
  using Gespeichert = std::function<void(const std::string& pfad)>;

  // entries: the user's entries, of which only the first row is read (the sender block);
  // users: the user's row; employers with one flag each; the period's bounds, none when unset.
  // The tallies are read through `daten`. The whole document is made before the save dialog
  // opens, so a failure (a missing font, a database error) is reported at once and no
  // dialog opens for nothing; the file appears complete or not at all. Every outcome,
  // failures included, ends in fertig with a German text. The host serves only to open
  // the save dialog, before this returns.
  void createContent(const std::vector<daten::ExportDienst>& entries,
                     const std::vector<daten::Benutzer>& users,
                     const std::vector<daten::ExportGemeinde>& employers,
                     const std::vector<bool>& flags, std::optional<std::int64_t> datumVon,
                     std::optional<std::int64_t> datumBis, const daten::ExportRepository& daten,
                     ScreenHost& host, Fertig fertig, Gespeichert gespeichert = {});
};

}  // namespace orvel
