#include "screens/pdf_wendholm_export.h"

namespace orvel {

// The route gives no title: the state names the screen.
PdfWendholmExport::PdfWendholmExport(UiHost& host, const std::string&)
    : ExportSeiteBase(host, PdfWendholmExportState::kHinweis) {}

}  // namespace orvel
