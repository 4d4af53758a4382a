#pragma once
// The clean-up window "数据清理": page "数据初始化" (demo data, blank database,
// restore of the saved copy) and page "清理凭证纪录" (the unit's vouchers by
// date range or all of them).
#include "datamgmt/repair_window.h"

namespace datamgmt {

inline constexpr const char* kCleanupWindowName = "数据清理";

// Opens the window modeless, owned by `owner` (which may be null); a second
// call brings the open one forward.
void OpenCleanupWindow(const DataWindowContext& context, platform::forms::Form* owner);

}  // namespace datamgmt
