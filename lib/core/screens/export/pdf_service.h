#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/row.h"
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

  // entries: every entry of the user (its first row gives the sender block); users: the
  // user's row; employers with one flag each. A bound counts only while its text
  // (sqlVon, sqlBis) is not empty. The whole document is made before the save dialog
  // opens, so a failure (a missing font, a database error) is reported at once and no
  // dialog opens for nothing; the file appears complete or not at all. Every outcome,
  // failures included, ends in fertig with a German text. The host serves only to open
  // the save dialog, before this returns.
  void createContent(const db::Rows& entries, const db::Rows& users, const db::Rows& employers,
                     const std::vector<bool>& flags, const std::string& sqlVon,
                     const std::string& sqlBis, std::optional<std::int64_t> datumVon,
                     std::optional<std::int64_t> datumBis, ScreenHost& host, Fertig fertig,
                     Gespeichert gespeichert = {});
};

}  // namespace orvel
