#pragma once
// The multi-column ledger's printout: the debit-side or credit-side layout by
// the account's 方向, the header and carried totals set at initialisation
// with the account's column names as the titles of the twelve column slots,
// the period's rows appended at fetch. The running balance, the month totals
// and the cumulative line (the months shown only) are the template's.
#include <string>

#include "ledgers/ledger_report.h"
#include "ledgers/multi_column_ledger.h"

namespace ledgers {

// The title of an unused column slot, and its carried total.
inline constexpr const char* kUnusedColumnSlot = "  ";

inline constexpr LedgerTemplates kMultiColumnLedgerTemplates{printing::ReportTemplate::MultiColumnLedger,
                                                             printing::ReportTemplate::MultiColumnLedgerCarried};

// A new report of the ledger; null, with the reason in *error, when the
// template cannot be loaded. The header's account and unit are parameters
// of their own.
platform::report::ReportHandle MakeMultiColumnLedgerReport(const MultiColumnLedger& ledger,
                                                           const std::string& direction, const LedgerHeader& header,
                                                           std::string* error = nullptr);

}  // namespace ledgers
