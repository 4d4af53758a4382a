#pragma once
// The window "总分类账": a general-ledger account's ledger over the voucher
// summaries (and the opening lines) for a range of months, shown, printed and previewed through the
// general-ledger layout.
#include <optional>
#include <string>

#include "core/unit_books.h"
#include "ledgers/ledger_period.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/running_ledger.h"

namespace ledgers {

inline constexpr const char* kGeneralLedgerWindowName = "总分类账";

// Opens the window modally.
void OpenGeneralLedgerWindow(const LedgerWindowContext& context);

// The general ledger of one account: the voucher summaries ("zzk.edb") with the
// opening lines of "pz.edb" (this year's figures up to last month, which no
// summary holds) and last December's rows of "bb.edb", so that its balances are
// those of the voucher lines; empty tables give the carried line alone. None
// with the reason in *error when a table cannot be read.
std::optional<LedgerView> ReadGeneralLedger(const core::UnitBooks& books, const LedgerRequest& request,
                                            std::string* error = nullptr);

// What the window says beside the ledger of `period`: its carried line and
// its months come from the summaries of months 1 to the period's last, so
// those months are judged (SummariesNotice); empty when they are the books.
std::string GeneralLedgerNotice(const core::UnitBooks& books, const LedgerPeriod& period);

// The general ledger of one account as the window shows it (ReadGeneralLedger).
// Null with the reason in *error when a table or the layout cannot be opened.
platform::report::ReportHandle GeneralLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                   std::string* error = nullptr);

}  // namespace ledgers
