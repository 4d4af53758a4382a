#pragma once
// "表格列显示与否设置": which roster columns the roster report shows. 保存设置
// writes the shown flags under "字段名" and refreshes the roster.
#include "personnel/roster_report.h"

namespace personnel {

inline constexpr char kColumnVisibilityCaption[] = "表格列显示与否设置";
inline constexpr char kColumnChoiceList[] = "选择列表框";

// Modal, without owner; `view.columns` takes the saved flags.
void OpenColumnVisibilityWindow(RosterView& view);

}  // namespace personnel
