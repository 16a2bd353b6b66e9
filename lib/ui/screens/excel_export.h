#pragma once

#include <string>

#include "screens/export/excel_export_state.h"
#include "screens/export_seite_base.h"

namespace orvel {

// The spreadsheet export screen: the statement workbook of the chosen employers.
class ExcelExport : public ExportSeiteBase<ExcelExportState> {
 public:
  ExcelExport(UiHost& host, const std::string& title);
};

}  // namespace orvel
