#pragma once

#include <string>

#include "screens/export/pdf_wendholm_export_state.h"
#include "screens/export_seite_base.h"

namespace orvel {

// The PDF export screen: the report form of Wendholm-Kraulitz for the chosen employers.
class PdfWendholmExport : public ExportSeiteBase<PdfWendholmExportState> {
 public:
  PdfWendholmExport(UiHost& host, const std::string& title);
};

}  // namespace orvel
