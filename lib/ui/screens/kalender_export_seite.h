#pragma once

#include <string>

#include "screens/export_seite_base.h"
#include "screens/kalender/kalender_export_state.h"

namespace orvel {

// The calendar export screen: the same choices as the other exports, an .ics file at the end.
class KalenderExportSeite : public ExportSeiteBase<KalenderExportState> {
 public:
  KalenderExportSeite(UiHost& host, const std::string& title);
};

}  // namespace orvel
