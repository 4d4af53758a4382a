#pragma once
// The window "三栏明细账": the three-column ledger of a general-ledger account
// (all its lines) or of one of its detail accounts over the voucher lines,
// shown, printed and previewed through the detail-ledger layout with the
// unit's saved page layout.
#include <optional>
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/running_ledger.h"

namespace ledgers {

inline constexpr const char* kThreeColumnLedgerWindowName = "三栏明细账";
inline constexpr const char* kNoOpenAccountMessage = "没有选择打开科目";
inline constexpr const char* kLedgerLayoutSection = "总账格式";
inline constexpr const char* kLedgerLayoutDefault = "27,9,15,15,0.8,0.5,1,A4,29.7,21";

// Opens the window modally.
void OpenThreeColumnLedgerWindow(const LedgerWindowContext& context);

// The three-column ledger of the request: an empty request.detail is the
// account run ("bb.edb"), else the detail run ("mxbb.edb"); lines from the
// voucher table. None with the reason naming the file in *error when a table
// cannot be read whole.
std::optional<LedgerView> ReadThreeColumnLedger(const core::UnitBooks& books, const LedgerRequest& request,
                                                std::string* error);

// That ledger as the window shows it. Null with the reason in *error when a
// table cannot be read whole or the layout cannot be opened.
platform::report::ReportHandle ThreeColumnLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                       std::string* error = nullptr);

// The detail accounts of an account in "slkm.edb", in table order, or why
// that table cannot be read whole.
core::Reading<std::vector<std::string>> DetailAccountsOf(const LedgerWindowContext& context,
                                                         const std::string& account);

}  // namespace ledgers
