#pragma once
// The travel-expense window "差旅费专项管理": the claim's header boxes and grid
// on the skin panel, drawn by the kit (caption with its skin button, title,
// the six buttons), and the claim as printed in the report viewer below.
#include <functional>
#include <string>

#include "core/unit_books.h"
#include "platform/report/report_api.h"

namespace documents {

inline constexpr const char* kTravelWindowName = "差旅费专项管理";
inline constexpr const char* kTravelTitle = "    Tavrin软件差旅费专项管理中心";
inline constexpr const char* kTravelButtons[6] = {"插入行", "删除行", "清空数据", "保存", "查询", "打印"};

// Control names the query window and the tests reach.
inline constexpr const char* kClaimNumberBox = "编辑框1";
inline constexpr const char* kClaimDateBox = "填制日期框";
inline constexpr const char* kNameBox = "姓名框";
inline constexpr const char* kPostBox = "职务框";
inline constexpr const char* kDepartmentBox = "部门框";
inline constexpr const char* kDepartureBox = "出差日期框";
inline constexpr const char* kReturnBox = "回来日期框";
inline constexpr const char* kDaysBox = "天数框";
inline constexpr const char* kAttachmentsBox = "张数框";
inline constexpr const char* kAdvanceBox = "预支框";
inline constexpr const char* kPurposeBox = "事由框";
inline constexpr const char* kClaimGrid = "高级表格1";
inline constexpr const char* kClaimViewer = "查询显示器1";

// Opens the window modeless, without owner, for the unit of `books` (its claim
// table is created when missing). False when it is open already (it is brought
// back then) or its report layout cannot be loaded. Each command asks `mayAct` first (the sign-in the
// window was opened under lasts, its operator holds the right; it says why
// not); empty: always.
bool OpenTravelWindow(const core::UnitBooks& books, std::function<bool()> mayAct = {});

// Test seams on the open window: a click on drawn button `name` (one of
// kTravelButtons) or on the caption's skin button, as the mouse gives it; the
// window's report; false or null when no window is open.
bool ClickTravelButton(const std::string& name);
bool ClickTravelSkinButton();
platform::ReportHandle TravelWindowReport();

}  // namespace documents
