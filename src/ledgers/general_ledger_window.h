#pragma once
// The window "总分类账": a general-ledger account's ledger over the voucher
// summaries for a range of months, shown, printed and previewed through the
// general-ledger layout.
#include "ledgers/ledger_window_frame.h"

namespace ledgers {

inline constexpr const char* kGeneralLedgerWindowName = "总分类账";

// Opens the window modally.
void OpenGeneralLedgerWindow(const LedgerWindowContext& context);

// The general ledger of one account as the window shows it: reads the unit's
// "zzk.edb" and "bb.edb"; empty tables give the carried line alone. Null with
// the reason in *error when a table or the layout cannot be opened.
platform::report::ReportHandle GeneralLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                   std::string* error = nullptr);

}  // namespace ledgers
