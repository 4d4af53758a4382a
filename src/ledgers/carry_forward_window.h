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

struct CarryForwardWindowContext {
  std::string unitFolder;        // holds "bb.edb" and "mxbb.edb"
  std::string voucherTablePath;  // the unit's "pz.edb"
  TableOpener openTable;         // the unit's tables, with the module's password
  int year = 0, month = 0;       // today's, for the boxes
};

// Opens the window modally, without an owner.
void OpenCarryForwardWindow(const CarryForwardWindowContext& context);

}  // namespace ledgers
