#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalender/kalender_eintrag.h"
#include "screens/export/excel_export_state.h"
#include "screens/export/export_state_base.h"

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
  static DateiExport::Art art();
  const std::optional<std::string>& letzteDatei() const { return _datei.letzteDatei(); }
};

extern template class ExportStateBase<KalenderExportState>;

}  // namespace orvel
