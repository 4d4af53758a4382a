#pragma once
// The voucher print set-up window "打印设置": the fifteen-field voucher layout
// (the layout block plus print mode, split count, font, ruling colour and rows
// per page) and the voucher signer keys 固定, 主管, 出纳, 审核.
#include <string>

#include "printing/page_layout.h"

namespace printing {

inline constexpr const char* kVoucherPrintSetupWindowName = "凭证打印设置";

// Opens the window modally without an owner; the voucher window passes its
// unit's "dycc.ini" and the section "记帐凭证".
void OpenVoucherPrintSetup(const std::string& iniFile, const std::string& section = kVoucherSection);

}  // namespace printing
