#pragma once
// The fill window "自动填列数据" of the pay sheet: the chosen item column of
// every employee filled with an amount, the amount added or subtracted, or the
// employee's sales commission of the month before the sheet's. Modeless; after
// each fill of an amount it moves on to the next item column and closes at 合计.
#include <functional>
#include <string>

#include "payroll/payroll_statistics_place.h"

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}

namespace payroll {

inline constexpr const char* kCommissionFillName = "自动填列数据";
inline constexpr const char* kFillModeBox = "组合框1";
inline constexpr const char* kFillTitleBox = "编辑框1";
inline constexpr const char* kFillAmountBox = "金额编辑框";
inline constexpr const char* kFillButton = "按钮1";

struct CommissionFillContext {
  PayrollFolders folders;
  platform::grid::GridControl* sheet = nullptr;  // the payroll window's 工资表
  platform::forms::Form* owner = nullptr;        // the payroll window
  int fillColumn = 1;                            // the item column to fill first
  std::string columnTitle;                       // its title, shown in 编辑框1
  bool offerCommission = true;                   // "计算提成" among the modes
  std::function<std::string()> yearText;         // the year box, read when the commission is filled
  std::function<int()> month;                    // the chosen month, 1 to 12 (0: none)
  std::function<void(int row)> rowChanged;       // the row's 合计 computed again
  std::function<void()> sheetChanged;            // the header totals after a fill
};

// Opens the window (one at a time: an open one is brought forward) and gives its form.
platform::forms::Form* OpenCommissionFillWindow(CommissionFillContext context);

}  // namespace payroll
