#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalender/kalender_eintrag.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/export_state_base.h"
#include "util/progress.h"

namespace orvel {

// "Dienste als Kalender exportieren…": the current user's services as an iCalendar file, of
// the ticked employers (all of them when none is ticked) and the optional period.
class KalenderExportState : public ExportStateBase<KalenderExportState> {
 public:
  static constexpr const char* kTitelOhneDaten = "Dienste als Kalender exportieren";
  static constexpr const char* kTitel = "Dienste als Kalender exportieren (.ics)";
  static constexpr const char* kDateiName = "orvel_dienste.ics";
  static constexpr const char* kAbbruch = "Abbruch.";
  static constexpr const char* kHinweis =
      "Ohne Haken werden die Dienste aller Dienstgeber exportiert. Ein zweiter Export "
      "aktualisiert die Termine im Kalender, statt sie zu verdoppeln.";

  // The employers and the first entry as the spreadsheet export reads them.
  static constexpr auto gemeindenLaden = &ExcelExportState::gemeindenLaden;
  static constexpr auto diensteLaden = &ExcelExportState::diensteLaden;

  KalenderExportState(ScreenHost& host, AppZustand& app);

  // "Daten exportieren"
  void datenExportieren();
  // The events of the chosen services, ordered by begin.
  std::vector<kalender::KalenderEintrag> eintraege() const;
  // The same read on any thread from `database`, for the user's `gemeinden` (those chosen) and
  // the period; reports employers done of all and stops with Cancelled between two of them.
  static std::vector<kalender::KalenderEintrag> eintraege(
      daten::Database& database, std::int64_t benutzer,
      const std::vector<daten::ExportGemeinde>& gemeinden, std::optional<std::int64_t> von,
      std::optional<std::int64_t> bis, Progress& progress);
  static DateiExport::Art art();
  const std::optional<std::string>& letzteDatei() const { return _datei.letzteDatei(); }

 private:
  // The ticked employers, all of them when none is ticked.
  std::vector<daten::ExportGemeinde> _gewaehlte() const;
};

extern template class ExportStateBase<KalenderExportState>;

}  // namespace orvel
