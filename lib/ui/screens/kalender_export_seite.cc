/*
 * Hands the calendar state's hint text to the shared export page.
 */
#include "screens/kalender_export_seite.h"

namespace orvel {

KalenderExportSeite::KalenderExportSeite(UiHost& host, const std::string&)
    : ExportSeiteBase(host, KalenderExportState::kHinweis) {}

}  // namespace orvel
