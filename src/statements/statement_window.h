#pragma once
// The window 报表管理: the unit's statements, the period (year, month, day) and
// the source of the amounts; a click on a statement loads and computes it in
// the grid; three print commands (彩色打印 the grid's own printout, 自定打印
// the printing module's grid report, 打印设置 its column set-up).
#include <string>
#include <vector>

#include "core/unit_books.h"

namespace core {
class KitFormSurface;
class KitImageButtonRow;
class KitPeriodBoxes;
}  // namespace core
namespace uikit {
class DuiEdit;
class DuiLabel;
}  // namespace uikit

namespace statements {

inline constexpr const char* kStatementWindowName = "报表管理";

// Control names the tests reach.
inline constexpr const char* kStatementGrid = "会计报表";
inline constexpr const char* kSourceBox = "组合框1";
inline constexpr const char* kStatementYearBox = "年份框";
inline constexpr const char* kStatementMonthBox = "月份框";
inline constexpr const char* kStatementDayBox = "日期框";
inline constexpr const char* kStatementList = "报表列表";
inline constexpr const char* kAttachmentList = "附件列表";
inline constexpr const char* kColourPrintButton = "彩色打印";
inline constexpr const char* kCustomPrintButton = "自定打印";
inline constexpr const char* kPrintSetupButton = "打印设置";
inline constexpr const char* kStatementEditor = "编辑框1";  // the typing overlay of the drawn date boxes

struct StatementWindowContext {
  core::UnitBooks books;             // its name printed after "核算单位："; the layouts in its program folder
  std::string programFolder;         // its "dycc.ini" holds the colour printout's settings
  int year = 0, month = 0, day = 0;  // today's, for the period boxes
};

// Said when a statement with detail-account terms is computed over the
// summaries, which carry no detail accounts.
std::string DetailTermsOverSummariesMessage(const std::string& name);

// Opens the window modally.
void OpenStatementWindow(const StatementWindowContext& context);

// The drawn surface of the window open now, for tests; null when none is open or no kit runs.
struct StatementSurface {
  core::KitFormSurface* kit = nullptr;
  core::KitPeriodBoxes* dateBoxes = nullptr;  // 年, 月, 日
  const core::KitImageButtonRow* printButtons = nullptr;
  uikit::DuiLabel* title = nullptr;
  std::vector<uikit::DuiLabel*> labels;   // 年, 月, 日, 数据来源
  uikit::DuiEdit* sourcePlace = nullptr;  // the drawn box under 组合框1
};
StatementSurface OpenStatementSurface();

}  // namespace statements
