#pragma once
// The computations of the ledger templates (general, three-column and
// multi-column ledgers, debit-side and credit-side), run by the report engine
// as named hooks:
//   initialise:  累计借, 累计贷, 累计余, 变动余额 and 累计1..累计12 := 0;
//   each record: 变动余额 += 借方金额 - 贷方金额 (credit side: 贷方金额 - 借方金额),
//                then the record's 余额 := 变动余额 + 转上年余;
//   group end:   累计借 += the group's 借方金额 sum, 累计贷 += its 贷方金额 sum,
//                累计i += its 明i sum.
// Groups whose by-field is empty (the one over the whole report) add nothing.
// Parameters or fields that a template lacks are skipped. Amounts are added
// exactly (core::Money); a balance or sum beyond the range of amounts shows
// blank rather than a wrong figure.
#include <memory>

#include "platform/report/report_hooks.h"

namespace ledgers {

inline constexpr const char* kLedgerDebitHooks = "ledger-debit";
inline constexpr const char* kLedgerCreditHooks = "ledger-credit";

std::unique_ptr<platform::report::ReportHooks> MakeLedgerHooks(bool debitSide);

// Makes both hook sets available to templates ("Hooks = ledger-debit" or
// "ledger-credit"). Call before loading a ledger template; calling it again
// does no harm.
void RegisterLedgerReportHooks();

}  // namespace ledgers
