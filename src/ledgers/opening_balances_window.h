#pragma once
// The window "上年初始化": the opening balances of a unit's books. The tab
// "一级科目余额初始化" shows the general accounts in a grid, assets on the
// left and liabilities and equity on the right with a totals row, and saves
// one half of a row at a time; the tab "明细科目余额初始化" lists the detail
// accounts of one general account in parallel lists and saves one detail
// account at a time. Each tab first chooses its figures: last year's closing
// balances or this year's movements up to last month. The third tab
// "往来单位信息设置" is built but never available.
#include <string>

#include "ledgers/ledger_window_frame.h"
#include "ledgers/opening_balances.h"
#include "printing/grid_print_report.h"

namespace ledgers {

inline constexpr const char* kOpeningBalancesWindowName = "上年初始化";

// Control names, as the tests reach them.
inline constexpr const char* kOpeningTabs = "会计设置选择夹";
inline constexpr const char* kOpeningGrid = "上年借方表";
inline constexpr const char* kOpeningPrintSection = "上年总账余额";

// Opens the window modally.
void OpenOpeningBalancesWindow(const LedgerWindowContext& context);

// The grid's printout: title and period by the figures chosen (none: an
// empty title and no period), the unit at the right, landscape by default,
// the page layout of the unit's "dycc.ini" section "上年总账余额".
printing::GridPrintRequest OpeningGridPrintRequest(const LedgerWindowContext& context, OpeningKind kind,
                                                   const std::string& yearText, const std::string& monthText);

}  // namespace ledgers
