#pragma once
// "应用扩展": the staff of the roster's view in a maximised viewer with its
// tools (sort, search, the columns shown, export to CSV and PDF).
#include "personnel/roster_report.h"

namespace personnel {

inline constexpr char kExtensionCaption[] = "应用扩展";
inline constexpr char kExtensionViewer[] = "查询显示器1";

// Modal, without owner.
void OpenExtensionWindow(const RosterView& view);

}  // namespace personnel
