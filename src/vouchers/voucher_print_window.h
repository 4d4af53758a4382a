#pragma once
// The voucher window's three print commands: 打印 (the voucher on screen as
// stored), 连打 (the batch print window "凭证打印": a span of months, or the
// ticked numbers of one month) and 设置 (the voucher print set-up). Every
// print opens the preview of its report, from which the user prints.
#include <optional>
#include <string>

#include "vouchers/voucher_tables.h"

namespace platform::forms {
class Form;
}

namespace vouchers {

inline constexpr const char* kBatchPrintWindowName = "凭证打印";
inline constexpr const char* kVoucherNotSaved = "凭证号不存在，请先保存";

// Control names of the batch print window.
inline constexpr const char* kQueryYearBox = "年框1";
inline constexpr const char* kQueryMonthBox = "起月框1";
inline constexpr const char* kQueryButton = "按钮3";
inline constexpr const char* kNumberCheckList = "选择列表框1";
inline constexpr const char* kPrintTickedButton = "按钮2";
inline constexpr const char* kSpanYearBox = "年框";
inline constexpr const char* kSpanFirstMonthBox = "起月框";
inline constexpr const char* kSpanLastMonthBox = "终月框";
inline constexpr const char* kPrintSpanButton = "按钮1";

// 打印: the stored lines of the selected voucher (none selected, or nothing
// stored under it: kVoucherNotSaved, which the caller says) in the preview.
// Gives the message to say, "" when the preview opened or the layout could
// not be loaded (the print then ends silently).
std::string PrintStoredVoucher(const core::UnitBooks& place, const std::optional<VoucherId>& selected,
                               platform::forms::Form& owner);

// 连打: the batch print window, modal, owned by the voucher window.
void OpenVoucherBatchPrint(const core::UnitBooks& place, platform::forms::Form& owner);

// 设置: the voucher print set-up of the unit ("dycc.ini", section "记帐凭证").
void ShowVoucherPrintSetup(const core::UnitBooks& place);

}  // namespace vouchers
