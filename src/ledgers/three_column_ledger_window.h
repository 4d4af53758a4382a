#pragma once
// The window "三栏明细账": the three-column ledger of a general-ledger account
// (all its lines) or of one of its detail accounts over the voucher lines,
// shown, printed and previewed through the detail-ledger layout with the
// unit's saved page layout.
#include "ledgers/ledger_window_frame.h"

namespace ledgers {

inline constexpr const char* kThreeColumnLedgerWindowName = "三栏明细账";
inline constexpr const char* kNoOpenAccountMessage = "没有选择打开科目";
inline constexpr const char* kLedgerLayoutSection = "总账格式";
inline constexpr const char* kLedgerLayoutDefault = "27,9,15,15,0.8,0.5,1,A4,29.7,21";

// Opens the window modally.
void OpenThreeColumnLedgerWindow(const LedgerWindowContext& context);

// The three-column ledger as the window shows it: an empty request.detail is
// the account run ("bb.edb"), else the detail run ("mxbb.edb"); lines from
// the voucher table. Null with the reason in *error when a table or the
// layout cannot be opened.
platform::report::ReportHandle ThreeColumnLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                       std::string* error = nullptr);

// The detail accounts of an account in "slkm.edb", in table order.
std::vector<std::string> DetailAccountsOf(const LedgerWindowContext& context, const std::string& account);

}  // namespace ledgers
