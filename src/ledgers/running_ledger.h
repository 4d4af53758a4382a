#pragma once
// The general ledger and the three-column ledger as rows: a carried-forward
// line, the period's lines in the voucher book's order (book_order.h) with a
// running balance, and after each month a month-total line and a cumulative
// line, one pair per month. Amounts are exact (core::Money).
#include <string>
#include <vector>

#include "ledgers/balance_tables.h"
#include "ledgers/ledger_period.h"
#include "ledgers/posted_lines.h"

namespace ledgers {

// Which lines and balance rows belong to the ledger's account.
enum class LedgerSelection {
  GeneralAccount,  // lines by 总账科目; balance rows of "bb.edb"
  DetailAccount,   // lines by 核算科目 + 明细科目 (detail lines leave 总账科目 empty);
                   // balance rows of "mxbb.edb" by 总账科目 + 明细科目
};

struct CarriedTotals {
  core::Money debit;
  core::Money credit;
  core::Money balance;
};

// The account's cumulative totals at the end of month M − 1 of year Y: last
// year's December balance rows plus the lines of months 1 to M − 1.
CarriedTotals LedgerPeriodTotals(const std::vector<PostedLine>& lines, const std::vector<BalanceRow>& balanceRows,
                                 int year, int month, const std::string& account, const std::string& detail,
                                 const std::string& direction, LedgerSelection selection);

struct LedgerRequest {
  LedgerPeriod period;  // read from the period boxes by the window
  std::string account;
  std::string detail;     // empty: the account as a whole
  std::string direction;  // "真" debit side, anything else credit side
};

enum class LedgerRowKind { Carried, Line, MonthTotal, Cumulative };

struct LedgerRow {
  LedgerRowKind kind = LedgerRowKind::Line;
  std::string month, day, word, number;  // lines only
  std::string summary;                   // 摘要 column
  core::Money debit;
  core::Money credit;
  core::Money balance;
};

struct LedgerView {
  std::string carriedLabel;  // LedgerPeriod::CarriedLabel
  CarriedTotals carried;
  std::vector<LedgerRow> rows;  // the carried line first
};

inline constexpr const char* kMonthTotalLabel = "本月合计";
inline constexpr const char* kCumulativeLabel = "累    计";

// The general ledger over the voucher summaries: lines shown as "汇" with
// "从a-b号凭证，从c-d日" from the first four "&" items of their 摘要; opening
// lines (core/opening_line.h) among them with their own 摘要.
LedgerView BuildGeneralLedger(const LedgerRequest& request, const std::vector<PostedLine>& postings,
                              const std::vector<BalanceRow>& accountBalances);

// The three-column ledger over the voucher lines: the account run (no detail
// account; lines by 总账科目, "bb.edb") or the detail run (lines by 核算科目 +
// 明细科目, "mxbb.edb").
LedgerView BuildThreeColumnLedger(const LedgerRequest& request, const std::vector<PostedLine>& voucherLines,
                                  const std::vector<BalanceRow>& balances);

}  // namespace ledgers
