#pragma once
// The voucher window "Tavrin软件电子凭证": one voucher at a time in the voucher
// grid, the month and number lists of the year, the header and signer boxes,
// and the commands new, insert line, delete line, totals, find, save, modify
// and delete.
#include <string>

#include "core/account_list.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

class VoucherKitSurface;

inline constexpr const char* kVoucherWindowName = "电子凭证";
inline constexpr const char* kVoucherCaption = "Tavrin软件电子凭证";

// Control names the tests reach.
inline constexpr const char* kVoucherGrid = "凭证表";
inline constexpr const char* kTotalsGrid = "合计表";
inline constexpr const char* kFollowBox = "跟随框";
inline constexpr const char* kAccountListBox = "科目列表框";
inline constexpr const char* kMonthList = "月份列表";
inline constexpr const char* kNumberList = "凭证号列表";
inline constexpr const char* kFindBox = "查询编辑框";
inline constexpr const char* kHeaderBoxes[5] = {"年框", "月框", "日框", "号框", "附件框"};
inline constexpr const char* kSignerBoxes[4] = {"电子主管框", "电子出纳框", "电子审核框", "电子制单框"};
// The typing box laid over a header box while it is edited.
inline constexpr const char* kHeaderEditor = "编辑框1";
// Non-zero while a double click on the grid is being acted on.
inline constexpr const char* kBusyTimer = "时钟1";

struct VoucherWindowContext {
  core::UnitBooks books;
  std::string operatorName;    // the signed-in operator: maker of what is saved
  core::AccountList accounts;  // the unit's general accounts in chart order
  int year = 0;                // today
  int month = 0;
  int day = 0;
};

// Opens the window modally; returns when it is closed.
void OpenVoucherWindow(const VoucherWindowContext& context);

// Test seam: clicks image button `number` (1 保存, 2 修改, 3 删除, ...) of the open voucher
// window as the mouse would; false when no window with a drawn surface is open.
bool ClickVoucherImageButton(int number);
// Test seam: clicks the drawn button `name` ("新建", "插入行", "删除行", "合计", "凭证号查询")
// of the open voucher window; false when there is none.
bool ClickVoucherButton(const std::string& name);
// Test seam: clicks the skin button of the open voucher window's caption.
bool ClickVoucherSkinButton();
// Test seam: the open voucher window's drawn surface; null when none is open or it has none.
VoucherKitSurface* OpenVoucherSurface();

}  // namespace vouchers
