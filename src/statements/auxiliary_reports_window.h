#pragma once
// The window "辅助报表": two pages, "往来明细报表" (the current-account
// summaries of an account or of the picked accounts one after the other) and
// "资产负债试算平衡表" (the month balance table, 本年实际 and the cumulative
// trial balance), over the year and month typed in the date boxes, each grid
// printed through the printing module.
#include <string>

#include "core/unit_books.h"
#include "printing/grid_print_report.h"

namespace statements {

inline constexpr const char* kAuxiliaryReportsWindowName = "辅助报表";

// Control names the tests reach.
inline constexpr const char* kReportTabs = "报表选择夹";
inline constexpr const char* kYearBox = "往来年";
inline constexpr const char* kMonthBox = "往来月";
inline constexpr const char* kDayBox = "往来日";
inline constexpr const char* kAccountCombo = "组合框3";
inline constexpr const char* kContinuousButton = "按钮31";
inline constexpr const char* kSummarySetupButton = "按钮19";
inline constexpr const char* kSummaryPrintButton = "按钮25";
inline constexpr const char* kSummaryTitle = "标签33";
inline constexpr const char* kSummaryIdleTitle = "待定标题";  // its text while no report shows
inline constexpr const char* kSummaryGrid = "往来汇总表";
inline constexpr const char* kPickedList = "导航列表框";
inline constexpr const char* kUnpickedList = "导航列表框1";
inline constexpr const char* kPickButton = "按钮4";
inline constexpr const char* kGiveBackButton = "按钮6";
inline constexpr const char* kBalanceTitle = "标题标签";
inline constexpr const char* kBalanceIdleTitle = "试算平衡表";  // its text while no report shows
inline constexpr const char* kBalanceGrid = "平衡表";
inline constexpr const char* kMonthTableButton = "当月合计钮";
inline constexpr const char* kYearActualButton = "当月合计钮1";
inline constexpr const char* kCumulativeButton = "本年累计钮";
inline constexpr const char* kBalancePrintButton = "打印按钮";

// The unit the window works on, and today's date for the date boxes.
struct AuxiliaryReportsContext {
  core::UnitBooks books;
  int year = 0, month = 0, day = 1;
};

// Opens the window modally.
void OpenAuxiliaryReportsWindow(const AuxiliaryReportsContext& context);

// What the print commands hand to the printing module: the balance table under
// its title (section "平衡表"), the current-account grid as "往来汇总"; both
// with "核算单位：<unit>" on the right of the heading line and the unit's
// "dycc.ini".
printing::GridPrintRequest BalancePrintRequest(const core::UnitBooks& books, const std::string& title);
printing::GridPrintRequest SummaryPrintRequest(const core::UnitBooks& books);

// The balance table's column widths in a grid `width` pixels wide: 16, 10, 10,
// 10, 4, 16, 10, 10 and 10 per cent, whole pixels.
std::vector<int> BalanceColumnWidths(int width);

}  // namespace statements
