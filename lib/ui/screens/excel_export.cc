#include "screens/excel_export.h"

namespace orvel {

// The route gives no title: the state names the screen.
ExcelExport::ExcelExport(UiHost& host, const std::string&) : ExportSeiteBase(host, "") {}

}  // namespace orvel
