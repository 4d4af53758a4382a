#pragma once
// The window "年末余额结转": a year and a month, and 开始结转, which stores
// every account's balance at the end of that month (CarryForwardBalances)
// and says "结转完成" or why nothing was changed.
#include <string>

#include "ledgers/carry_forward.h"

namespace ledgers {

inline constexpr const char* kCarryForwardWindowName = "年末余额结转";
inline constexpr const char* kCarryYearBox = "编辑框1";
inline constexpr const char* kCarryMonthBox = "编辑框2";
inline constexpr const char* kCarryStartButton = "按钮2";

// Opens the window on the unit's books modally, without an owner; the boxes
// start at `year` and `month` (today's).
void OpenCarryForwardWindow(const core::UnitBooks& books, int year, int month);

}  // namespace ledgers
