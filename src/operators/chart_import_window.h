#pragma once
// The window 会计设置导入: lists the units of the unit table and copies the
// chart of the chosen one (general and detail accounts) into the signed-in
// unit. The chart window's 导入 button opens it.
#include <string>

namespace platform::forms {
class Form;
}

namespace uikit {
class KitInstance;
}

namespace operators {

inline constexpr const char* kChartImportWindowName = "会计设置导入";

// Shows the window modally over `owner` (may be null) for the unit the
// program is signed in to; returns when it has closed.
void ShowAccountingSettingsImport(platform::forms::Form* owner);

// The same with everything named: for tests and for callers that are not the
// signed-in program.
struct ChartImportSetup {
  std::string programFolder;
  std::string unitFolder;             // the unit that receives the chart
  std::string tablePassword;          // opens the unit table
  uikit::KitInstance* kit = nullptr;  // null: the ledger windows' kit
};
void ShowAccountingSettingsImport(platform::forms::Form* owner, const ChartImportSetup& setup);

}  // namespace operators
