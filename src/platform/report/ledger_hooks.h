#pragma once
// The computations of the ledger templates (general, three-column and
// multi-column ledgers, debit-side and credit-side):
//   initialise:  累计借, 累计贷, 累计余, 变动余额 and 累计1..累计12 := 0;
//   each record: 变动余额 += 借方金额 - 贷方金额 (credit side: 贷方金额 - 借方金额),
//                then the record's 余额 := 变动余额 + 转上年余;
//   group end:   累计借 += the group's 借方金额 sum, 累计贷 += its 贷方金额 sum,
//                累计i += its 明i sum.
// Groups whose by-field is empty (the one over the whole report) add nothing.
// Parameters or fields that a template lacks are skipped.
#include <memory>

#include "platform/report/report_hooks.h"

namespace platform::report {

inline constexpr const char* kLedgerDebitHooks = "ledger-debit";
inline constexpr const char* kLedgerCreditHooks = "ledger-credit";

std::unique_ptr<ReportHooks> MakeLedgerHooks(bool debitSide);

}  // namespace platform::report
